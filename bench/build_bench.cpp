// Benchmarks of the Build, each beside its floor: one pass over the same input texts plus
// drawing the 9 rings and each of the 81 possible elements once.
#include "core/birth_date.h"
#include "core/build_command.h"
#include "core/explanation.h"
#include "core/input_slips.h"
#include "core/name_encoding.h"
#include "core/pair_strokes.h"
#include "gui/input_slips_text.h"
#include "gui/startup.h"
#include "gui/text_conversion.h"
#include "widgets/canvas.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tormela;

struct Person {
    std::u16string date, first, patronymic, surname;
};

// A person whose DigitSequence has the given length: a date of 8 digits and three names
// of random letters of the table, one digit each.
Person randomPerson(std::size_t sequenceLength) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> row(0, 3), column(0, 8);
    auto letter = [&] {
        for (;;) {
            const char16_t c = LetterTable[std::size_t(row(random))][std::size_t(column(random))];
            if (c != u' ')
                return c;
        }
    };
    const std::size_t letters = sequenceLength > 11 ? sequenceLength - 8 : 3;
    Person person{u"25.12.2015", {}, {}, {}};
    for (std::size_t i = 0; i < letters; ++i)
        (i < letters / 3       ? person.first
         : i < 2 * letters / 3 ? person.patronymic
                               : person.surname) += letter();
    return person;
}

class BenchForm : public BuildForm {
public:
    explicit BenchForm(const Person& person) : m_person(person) {}
    std::u16string DateText() const override { return m_person.date; }
    std::u16string FirstName() const override { return m_person.first; }
    std::u16string Patronymic() const override { return m_person.patronymic; }
    std::u16string Surname() const override { return m_person.surname; }
    void SetDateCaption(const std::u16string& caption) override {
        benchmark::DoNotOptimize(caption.data());
    }
    void SetNamesCaption(const std::u16string& caption) override {
        benchmark::DoNotOptimize(caption.data());
    }
    void ShowMessage(BuildMessage) override {}

private:
    const Person& m_person;
};

void splitBirthDate(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitBirthDate(u"25.12.2015"));
}
BENCHMARK(splitBirthDate);

void encodeNames(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeNames(u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"));
}
BENCHMARK(encodeNames);

void encodeLongNames(benchmark::State& state) {
    const Person person = randomPerson(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeNames(person.first, person.patronymic, person.surname));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encodeLongNames)->Arg(1000000)->Unit(benchmark::kMillisecond);

void wholeBuild(benchmark::State& state) {
    const Person person = randomPerson(std::size_t(state.range(0)));
    BenchForm form(person);
    widgets::Canvas canvas;
    FigureState figure;
    for (auto _ : state) {
        Build(form, canvas, figure);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(wholeBuild)->Arg(30)->Arg(32766)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the explanation window and the canvas's tooltips need, made once per figure.
void explainFigure(benchmark::State& state) {
    const Person person = randomPerson(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Explain(person.date, person.first, person.patronymic, person.surname));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(explainFigure)->Arg(30)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The check of the inputs that follows every Build in the window and every row of a batch:
// correct names, and names whose every letter is a slip (lower case), with the words the
// marks and the renderer's warnings are made of.
void checkInputs(benchmark::State& state) {
    const Person person = randomPerson(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckInputs(person.date, person.first, person.patronymic, person.surname));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(checkInputs)->Arg(30)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void checkInputsEveryLetterASlip(benchmark::State& state) {
    Person person = randomPerson(std::size_t(state.range(0)));
    for (std::u16string* name : {&person.first, &person.patronymic, &person.surname})
        for (char16_t& c : *name)
            c = c == u'Ё' ? u'ё' : char16_t(c + (u'а' - u'А'));
    const gui::Person shown{gui::toQString(person.date), gui::toQString(person.first),
                            gui::toQString(person.patronymic), gui::toQString(person.surname)};
    for (auto _ : state) {
        const InputSlips slips = gui::checkPerson(shown);
        benchmark::DoNotOptimize(gui::personSlipLines(shown, slips));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(checkInputsEveryLetterASlip)->Arg(30)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The floor: read every input character once, draw the rings and all 81 elements once.
void floorOfBuild(benchmark::State& state) {
    const Person person = randomPerson(std::size_t(state.range(0)));
    widgets::Canvas canvas;
    FigureState figure;
    FillNodeTable(figure);
    for (auto _ : state) {
        std::size_t digits = 0;
        for (const auto* text : {&person.date, &person.first, &person.patronymic, &person.surname})
            for (char16_t c : *text)
                digits += LetterDigits(c).size();
        benchmark::DoNotOptimize(digits);
        DrawRingGrid(canvas);
        for (char16_t a = u'1'; a <= u'9'; ++a)
            for (char16_t b = u'1'; b <= u'9'; ++b)
                DrawPair(figure, canvas, *FindPairEntry(a, b));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(floorOfBuild)->Arg(30)->Arg(32766)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
