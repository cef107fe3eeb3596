#pragma once

namespace tavik::console {

// The console's "press any key" wait. Prints the prompt, flushes stdout and waits for one key:
// on a terminal a single byte without Enter (Ctrl+C counts as a key, the terminal settings are
// restored afterwards); otherwise one character from stdin, end of input counting as the key.
// Ends the prompt line and returns 0.
int consolePause();

} // namespace tavik::console
