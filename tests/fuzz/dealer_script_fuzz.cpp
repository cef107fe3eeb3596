// libFuzzer entry of the dealer's script evaluator: the input, decoded from Windows-1252, is
// evaluated with the test functions for the dealer and for a seat, with one name that calls
// itself and one that evaluates a fixed expression.
#include "dealer/script/Evaluator.h"
#include "dealer/script/StubHost.h"
#include "platform/Cp1252.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavik::dealer::script;
    const QString expression =
        tavik::platform::Cp1252::decode(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    StubHost host(1);
    host.bind(QStringLiteral("R"), QStringLiteral("R() + 1"));
    host.bind(QStringLiteral("S"), QStringLiteral("N(2) * T(3) AND (D())"));
    const Value forDealer = evaluate(expression, -1, host);
    const Value forSeat = evaluate(expression, std::nullopt, host);
    if (host.nesting() != 0 || forDealer.kind() != forSeat.kind())
        __builtin_trap(); // the same stub functions give the same kind for every seat
    (void)forDealer.textForm();
    return 0;
}
