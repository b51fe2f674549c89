// A one-line label of fixed size that paints only the part of its text that can show.
#pragma once

#include <QLabel>

namespace tormela::widgets {

// QLabel lays out its whole text on every paint, which takes a second for a caption of a
// million characters. The box can show at most a few characters per pixel of its width,
// so only that beginning of the text is painted; text() keeps the whole caption.
class ClippedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The beginning of the text that is painted.
    QString visibleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tormela::widgets
