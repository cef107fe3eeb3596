// Asks how many whole numbers follow (at most 20), reads them, and prints the largest, the
// smallest and the mean of those two (whole-number mean, shown as a float).

#include "console/common/ConsolePause.h"
#include "console/common/ReadNumber.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int capacity = 20;

int refuseInput()
{
    std::printf("Error, whole numbers only. Please start program again.\n");
    return 1;
}

} // namespace

int main()
{
    using tavik::console::readNumber;
    using tavik::console::ReadResult;

    int array[capacity] = {};
    std::int32_t count = 0;

    std::printf("How many numbers?: \n");
    if (readNumber(stdin, count) != ReadResult::Ok)
        return refuseInput();
    if (count > capacity) {
        std::printf("Error, too many numbers. Please start program again.\n");
        return 0;
    }
    if (count < 1) {
        std::printf("Error, at least one number is needed. Please start program again.\n");
        return 1;
    }

    std::printf("Enter the numbers. (Press <Enter> after each number.)\n");
    for (int i = 0; i < count; ++i) {
        if (readNumber(stdin, array[i]) != ReadResult::Ok)
            return refuseInput();
    }

    int smallest = array[0];
    int largest = array[0];
    for (int i = 0; i < count; ++i) {
        if (array[i] < smallest)
            smallest = array[i];
        if (array[i] > largest)
            largest = array[i];
    }

    // The sum of two 32-bit numbers needs 64 bits; half of it always fits in 32 again.
    const std::int64_t sum = std::int64_t {smallest} + largest;
    const float average = static_cast<float>(static_cast<std::int32_t>(sum / 2));

    std::printf("The largest number is %d and the smallest number is %d.\n", largest, smallest);
    std::printf("The average of these two numbers is %f\n", average);

    tavik::console::consolePause();
    return 0;
}
