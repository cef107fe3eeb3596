#pragma once

#include "session/apply/ApplyCall.h"

namespace tavik::session::exchange {

// The appliers of the data-exchange words. They reach the exchange of the session through the
// dispatcher's links; where none is bound they change nothing (a D record still goes into the
// table core's card cache).
apply::ApplyResult applyGetCardInfo(apply::ApplyCall& call);     // GETCARDINFO
apply::ApplyResult applyCardRecord(apply::ApplyCall& call);      // D
apply::ApplyResult applyLoadCards(apply::ApplyCall& call);       // L
apply::ApplyResult applyGetCardNumber(apply::ApplyCall& call);   // GETCARDNUMBER
apply::ApplyResult applyGetCardNumbers(apply::ApplyCall& call);  // GETCARDNUMBERS
apply::ApplyResult applyGotCardNumber(apply::ApplyCall& call);   // GOTCARDNUMBER
apply::ApplyResult applyGotCardNumbers(apply::ApplyCall& call);  // GOTCARDNUMBERS
apply::ApplyResult applySendImage(apply::ApplyCall& call);       // SENDIMAGE
apply::ApplyResult applyImage(apply::ApplyCall& call);           // IMAGE

} // namespace tavik::session::exchange
