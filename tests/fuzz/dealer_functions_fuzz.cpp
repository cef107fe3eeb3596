// libFuzzer entry of the dealer's scripts with the real script functions over a table.
#include "FuzzTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavik::fuzz::evaluateScript(data, size);
    return 0;
}
