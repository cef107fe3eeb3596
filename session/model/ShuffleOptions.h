#pragma once

namespace tavik::session::model {

// The table window's shuffle options (settings "RandomShuffle", "SeparateLands",
// "SplitShuffle" and "CutDeck"), handed to Zone::Shuffle by whoever shuffles.
struct ShuffleOptions {
    bool RandomShuffle = false;
    bool SeparateLands = false;
    bool SplitShuffle = false;
    bool CutDeck = false;
};

} // namespace tavik::session::model
