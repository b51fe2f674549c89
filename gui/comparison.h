// Two people's figures laid over each other: which strokes and loops both have and which only
// one of them, drawn on one canvas-sized picture with a legend below it.
#pragma once

#include "core/figure.h"
#include "core/pair_strokes.h"
#include "gui/person.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class QIODevice;
class QPainter;

namespace tormela::gui {

enum class ComparisonSide { FirstOnly, SecondOnly, Both };

struct ComparedElement {
    PairEntry entry; // as the person who has it first draws it
    ComparisonSide side;

    bool operator==(const ComparedElement&) const = default;
};

struct Comparison {
    Person first, second;
    // The first person's elements in their walk's order, then the second's own ones.
    std::vector<ComparedElement> elements;

    std::vector<PairEntry> on(ComparisonSide side) const;
};

// A stroke is the same element whichever way it is drawn ("12" and "21").
std::vector<ComparedElement> compareElements(const std::vector<PairEntry>& first,
                                             const std::vector<PairEntry>& second);
std::vector<ComparedElement> compareElements(std::u16string_view firstDigits,
                                             std::u16string_view secondDigits);

// Compares what two figures hold.
Comparison compareFigures(const Figure& first, const Figure& second);
// Makes each person's figure and compares them.
Comparison comparePeople(const Person& first, const Person& second);

struct ComparisonColors {
    QColor background, rings, ringFill;
    QColor first, second, both;

    QColor of(ComparisonSide side) const;
};

// The canvas's background and rings; three colours told apart also by colour-blind eyes.
ComparisonColors comparisonColors();

// The legend's entries, one per side: whose colour it is and what it holds.
struct LegendEntry {
    ComparisonSide side;
    QString text;
};
std::vector<LegendEntry> comparisonLegend(const Comparison& comparison);
QString comparisonTitle(const Comparison& comparison);

// The whole picture: the figure at the canvas's size and geometry on top, the legend under it.
class ComparisonPicture {
public:
    ComparisonPicture(Comparison comparison, ComparisonColors colors, QFont font);

    const Comparison& comparison() const { return m_comparison; }
    const ComparisonColors& colors() const { return m_colors; }
    QSize size() const { return m_size; }

    // In device-independent pixels from the painter's origin; without antialiasing, so that
    // each element's pixels carry exactly its colour.
    void paint(QPainter& painter) const;
    void paintFigure(QPainter& painter) const;
    QImage image(qreal devicePixelRatio = 1.0) const;
    bool writeSvg(QIODevice& device) const;
    // Returns the reason of a failure, like every writing operation of this layer.
    std::optional<QString> writePdf(QIODevice& device) const;

private:
    struct Shape {
        bool circle;
        float a, b, c, d; // circle: cx, cy, r; line: x1, y1, x2, y2; twips
        bool filled;
        std::optional<ComparisonSide> side; // none for the ring grid
    };
    struct LegendLine {
        ComparisonSide side;
        QString text;
        qreal y;    // baseline
        bool first; // the entry's first line carries the colour sample
    };

    void recordShapes();
    void layOutLegend();

    Comparison m_comparison;
    ComparisonColors m_colors;
    QFont m_font;
    std::vector<Shape> m_shapes;
    std::vector<LegendLine> m_legend;
    QSize m_size;
};

} // namespace tormela::gui
