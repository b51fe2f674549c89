// The explanation of a figure in words: what the explanation window shows and what the
// canvas says of a stroke or loop under the mouse.
#pragma once

#include "core/explanation.h"
#include "gui/person.h"

#include <QList>
#include <QString>

#include <limits>

namespace tormela::gui {

struct ExplanationLine {
    QString text;
    bool marked = false; // gave nothing: shown so that it catches the eye
};

struct ExplanationSection {
    QString heading;
    QList<ExplanationLine> lines;
};

struct ExplanationDocument {
    QString title;
    QList<ExplanationSection> sections;
};

// How much of each list a document holds; what is left out is counted on a line of its own.
struct ExplanationLimits {
    qsizetype characters = 2000; // of each input text
    qsizetype sequence = 20000;  // digits of the digit sequence
    qsizetype pairs = 5000;
    qsizetype shownText = std::numeric_limits<qsizetype>::max(); // of a text in a heading
};

ExplanationDocument explanationDocument(const Explanation& explanation, const Person& person,
                                        const ExplanationLimits& limits = {});

// One stroke or loop with the number of pairs that drew it and where they stand.
QString elementLine(const Explanation& explanation, std::size_t element);

// The plain text of a document, one line per line, marked lines flagged in words too.
QString explanationPlainText(const ExplanationDocument& document);

} // namespace tormela::gui
