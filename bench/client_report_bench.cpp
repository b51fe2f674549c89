// The report for a client painted into a PDF in memory, with the register's note of a
// typical length and of a million characters (prose in paragraphs, prose in one paragraph,
// lines of one letter): the time and the pages, to see what a long note costs.
#include "bench/offscreen_application.h"
#include "core/figure.h"
#include "gui/client_report.h"
#include "gui/pdf_file.h"

#include <QBuffer>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

const QString Sentence = QStringLiteral("Просила отчёт к пятнице, повторная встреча в мае. ");

enum NoteKind { Paragraphs, OneParagraph, OneLetterLines };

QString noteOf(qsizetype length, NoteKind kind) {
    if (kind == OneLetterLines)
        return QStringLiteral("а\n").repeated(length / 2);
    // Paragraphs of twenty sentences, a thousand characters each.
    const QString paragraph = Sentence.repeated(20) + (kind == Paragraphs ? u'\n' : u' ');
    QString note = paragraph.repeated(length / paragraph.size() + 1);
    note.truncate(length);
    return note;
}

void clientReport(benchmark::State& state) {
    static const tormela::Figure figure =
        tormela::MakeFigure({u"25.12.2015", u"ИВАН", u"ПЕТРОВИЧ", u"СИДОРОВ"});
    const QString note = noteOf(state.range(0), NoteKind(state.range(1)));
    QByteArray pdf;
    for (auto _ : state) {
        pdf.clear();
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(tormela::gui::a4PageLayout());
        if (const auto error = tormela::gui::paintClientReport(writer, {figure, note}))
            state.SkipWithError(qPrintable(*error));
    }
    state.counters["pages"] = double(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
    state.counters["bytes"] = double(pdf.size());
}

} // namespace

BENCHMARK(clientReport)
    ->ArgNames({"note", "kind"})
    ->Args({50, Paragraphs})
    ->Args({1000000, Paragraphs})
    ->Args({1000000, OneParagraph})
    ->Args({1000000, OneLetterLines})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char** argv) {
    tormela::bench::OffscreenApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
