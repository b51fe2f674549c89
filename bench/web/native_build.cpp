// The page's Build run natively: the very binding the page calls, timed as the page's
// measurement times it, so that the two medians compare the compilers and nothing else.
// Usage: web_native_build REPEATS LETTERS: prints the microseconds of one Build, the median
// of five rounds of REPEATS. LETTERS 0: a typical person; otherwise a first name of that many
// letters.
#include "web/binding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put(int part, const std::u16string& text) {
    std::copy(text.begin(), text.end(), tormela_input(part, text.size()));
}

// A long name cycles through a real one, so its pairs are a person's pairs.
std::u16string longName(std::size_t letters) {
    const std::u16string source = u"ИВАНПЕТРОВИЧСИДОРОВ";
    std::u16string name;
    name.reserve(letters);
    for (std::size_t i = 0; i < letters; ++i)
        name += source[i % source.size()];
    return name;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: web_native_build REPEATS LETTERS\n", stderr);
        return 2;
    }
    const int repeats = std::max(1, std::atoi(argv[1]));
    const auto letters = std::size_t(std::strtoull(argv[2], nullptr, 10));
    put(0, u"25.12.2015");
    put(1, letters ? longName(letters) : u"ИВАН");
    put(2, u"ПЕТРОВИЧ");
    put(3, u"СИДОРОВ");
    // Five rounds of REPEATS Builds each: the median of the rounds' means.
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            if (tormela_build() < 0)
                return 1;
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            repeats);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}
