// The register window at scale, offscreen: 100,000 people opened and painted, one key typed
// into the search box, 100,000 rows imported, and the peak memory; then one 10,000,000-letter
// name among 50 people, opened and searched. Prints medians of a few rounds.
#include "bench/offscreen_application.h"
#include "people/people_register.h"
#include "tests/support/qt_test_support.h"
#include "widgets/register_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using tormela::gui::Person;
using tormela::people::PeopleRegister;
using tormela::widgets::RegisterWindow;

namespace {

constexpr int Rounds = 5;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The number in capital letters, so that every person is another and no text has a slip
// (a digit in a name would be one, and such rows wait for the user's answer).
QString lettersOf(int number) {
    const QString letters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЭЮЯ");
    QString text;
    do {
        text += letters[number % letters.size()];
        number /= int(letters.size());
    } while (number > 0);
    return text;
}

// Names as an office's clients have them: a few hundred surnames, names and patronymics.
QList<Person> people(int count, int offset) {
    const QStringList surnames = {"ИВАНОВ",  "ПЕТРОВА", "СИДОРОВ", "КУЗНЕЦОВА", "ПОДЪЯЧЕВА",
                                  "СМИРНОВ", "ЁЖИКОВА", "ВОЛКОВ",  "СОКОЛОВА",  "ЛЕБЕДЕВ"};
    const QStringList names = {"ИВАН", "МАРИЯ", "ПЁТР", "ОЛЬГА", "АЛЕКСАНДР", "ЕЛЕНА", "СЕРГЕЙ"};
    const QStringList patronymics = {"ИВАНОВИЧ", "ПЕТРОВНА", "СЕРГЕЕВИЧ", "АЛЕКСАНДРОВНА"};
    QList<Person> list;
    list.reserve(count);
    for (int i = offset; i < offset + count; ++i)
        list.append({QStringLiteral("%1.%2.%3")
                         .arg(1 + i % 28, 2, 10, QChar('0'))
                         .arg(1 + i / 28 % 12, 2, 10, QChar('0'))
                         .arg(1930 + i % 90),
                     names[i % names.size()], patronymics[i / 7 % patronymics.size()],
                     surnames[i / 3 % surnames.size()] + u'-' + lettersOf(i)});
    return list;
}

// Waits for an import started by importCsv() to end; returns the longest time the window's
// thread was kept from its events meanwhile, in milliseconds, leaving out the reading of the
// whole register again once it is done.
double waitForImport(RegisterWindow& window) {
    QElapsedTimer sinceLast;
    sinceLast.start();
    double longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (window.isImporting())
            longest = std::max(longest, double(sinceLast.nsecsElapsed()) / 1e6);
        sinceLast.restart();
    });
    tick.start();
    while (window.isImporting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return longest;
}

struct Figures {
    std::vector<double> open, key, import, stall;
};

void measureWindow(PeopleRegister& reg, Figures& figures, const QString& key) {
    tormela::widgets::SilentMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    RegisterWindow window(reg, boxes, dialogs);
    figures.open.push_back(timed([&] {
        window.reload();
        window.show();
        window.grab(); // painted
    }));
    // One key more, then the same key taken back: each is one filter and one paint.
    QLineEdit* search = window.searchBox();
    figures.key.push_back(timed([&] {
        search->setText(key);
        window.table()->grab();
    }));
    figures.key.push_back(timed([&] {
        search->setText(QString());
        window.table()->grab();
    }));
}

} // namespace

int main(int argc, char* argv[]) {
    tormela::bench::OffscreenApplication app(argc, argv);
    QTemporaryDir folder;

    // 100,000 people.
    {
        PeopleRegister reg(folder.filePath("many.sqlite"));
        if (!reg.open() || !reg.addMany(people(100000, 0))) {
            std::fprintf(stderr, "cannot make the register\n");
            return 1;
        }
        // The rows to import: 100,000 others, as the renderer's CSV.
        QByteArray csv = "date,name,patronymic,surname\n";
        for (const Person& p : people(100000, 100000))
            csv +=
                (p.date + u',' + p.name + u',' + p.patronymic + u',' + p.surname + u'\n').toUtf8();
        QFile file(folder.filePath("import.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            return 1;
        file.close();

        Figures figures;
        std::vector<double> reading;
        for (int round = 0; round < Rounds; ++round)
            reading.push_back(timed([&] { reg.list(); }));
        std::printf("100,000 people: reading the register alone %8.1f ms\n", median(reading));
        for (int round = 0; round < Rounds; ++round)
            measureWindow(reg, figures, QStringLiteral("м"));
        // Typing a letter that narrows the list to a tenth, on the whole list.
        for (int round = 0; round < Rounds; ++round)
            measureWindow(reg, figures, QStringLiteral("ё"));
        const long peakOpened = peakMegabytes();
        for (int round = 0; round < 3; ++round) {
            PeopleRegister target(folder.filePath(QStringLiteral("import%1.sqlite").arg(round)));
            if (!target.open())
                return 1;
            tormela::widgets::SilentMessageBoxes boxes;
            tormela::test::ScriptedFileDialogs dialogs;
            dialogs.openName = file.fileName();
            RegisterWindow window(target, boxes, dialogs);
            window.reload();
            window.show();
            figures.import.push_back(timed([&] {
                window.importCsv();
                figures.stall.push_back(waitForImport(window));
            }));
            if (target.list().value.size() != 100000)
                std::fprintf(stderr, "the import kept %lld rows\n",
                             qlonglong(target.list().value.size()));
        }
        std::printf("100,000 people: open and paint %8.1f ms   one key %7.1f ms   "
                    "import of 100,000 rows %8.1f ms (the window kept from its events %.1f ms "
                    "at most)   peak memory %ld MB (%ld MB before the imports)\n",
                    median(figures.open), median(figures.key), median(figures.import),
                    median(figures.stall), peakMegabytes(), peakOpened);
    }

    // One 10,000,000-letter name among 50 people.
    {
        PeopleRegister reg(folder.filePath("long.sqlite"));
        QList<Person> list = people(49, 0);
        QString longName;
        const QString letters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
        longName.reserve(10000000);
        for (int i = 0; i < 10000000; ++i)
            longName += letters[(i * 7) % letters.size()];
        list.append({QStringLiteral("01.01.2000"), longName, QStringLiteral("Я"),
                     QStringLiteral("ДЛИННЫЙ")});
        if (!reg.open() || !reg.addMany(list))
            return 1;
        Figures figures;
        for (int round = 0; round < 3; ++round)
            measureWindow(reg, figures, QStringLiteral("д"));
        std::printf(
            "a 10,000,000-letter name among 50: open and paint %8.1f ms   one key %8.1f ms\n",
            median(figures.open), median(figures.key));
    }
    return 0;
}
