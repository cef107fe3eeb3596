// Asks how many whole numbers follow, reads them, and prints the largest, the smallest and the
// mean of those two (whole-number mean, shown as a float). Split into three small functions.

#include "console/common/ConsolePause.h"
#include "console/common/ReadNumber.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int capacity = 20;

// Thrown when the input is not a whole number in range or ends early; main prints the refusal.
struct InputRefused {};

int readCheckedNumber()
{
    std::int32_t value = 0;
    if (tavik::console::readNumber(stdin, value) != tavik::console::ReadResult::Ok)
        throw InputRefused {};
    return value;
}

int promptNumber()
{
    std::printf("Please enter number of numbers.\n");
    return readCheckedNumber();
}

// The caller guarantees 1 <= count <= capacity.
void readNumbers(int array[], int count)
{
    std::printf("Enter the numbers. (Press <Enter> after each number.)\n");
    for (int i = 0; i < count; ++i)
        array[i] = readCheckedNumber();
}

void maxMin(const int array[], int count, int& largest, int& smallest)
{
    smallest = array[0];
    largest = array[0];
    for (int i = 0; i < count; ++i) {
        if (array[i] < smallest)
            smallest = array[i];
        if (array[i] > largest)
            largest = array[i];
    }
}

} // namespace

int main()
{
    int array[capacity] = {};
    int largest = 0;
    int smallest = 0;

    try {
        const int count = promptNumber();
        if (count > capacity) {
            std::printf("Error, too many numbers. Please start program again.\n");
            return 0;
        }
        if (count < 1) {
            std::printf("Error, at least one number is needed. Please start program again.\n");
            return 1;
        }
        readNumbers(array, count);
        maxMin(array, count, largest, smallest);
    } catch (const InputRefused&) {
        std::printf("Error, whole numbers only. Please start program again.\n");
        return 1;
    }

    // The sum of two 32-bit numbers needs 64 bits; half of it always fits in 32 again.
    const std::int64_t sum = std::int64_t {largest} + smallest;
    const float average = static_cast<float>(static_cast<std::int32_t>(sum / 2));

    std::printf("The largest number is %d ", largest);
    std::printf("and the smallest number is %d.\n", smallest);
    std::printf("The average of these two is %5.2f.\n", average);

    tavik::console::consolePause();
    return 0;
}
