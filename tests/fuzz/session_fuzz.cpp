// libFuzzer entry of the session's parsers and appliers.
#include "FuzzTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavik::fuzz::dispatchInput(data, size);
    return 0;
}
