// The floor for the window's start-up: Qt showing the main window's 23 controls at their
// geometry, with their texts and fonts and Qt's Russian translation loaded, and nothing
// else: no palette, icon, register, commands or runtime folder. Built from the same design
// table as the window, with plain Qt calls.
#include "core/form_design.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

namespace {

constexpr int TwipsPerPixel = 15;

QRect pixels(const tormela::ControlDesign& design) {
    return {design.left / TwipsPerPixel, design.top / TwipsPerPixel, design.width / TwipsPerPixel,
            design.height / TwipsPerPixel};
}

QFont font(const QString& family, qreal pointSize, bool bold) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTranslator qt;
    if (qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);

    // The families the window's design fonts come out as on Debian (fonts-liberation).
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    QWidget window;
    window.setWindowTitle(
        QCoreApplication::translate(tormela::FormContext, tormela::WindowCaption));
    window.setFont(font(sans, tormela::DefaultFont.pointSize, tormela::DefaultFont.bold));
    window.resize(tormela::Form1ClientWidth / TwipsPerPixel,
                  tormela::Form1ClientHeight / TwipsPerPixel);
    for (const tormela::ControlDesign& design : tormela::Form1Design) {
        const QString text = design.text
                                 ? QCoreApplication::translate(tormela::FormContext, design.text)
                                 : QString();
        QWidget* control = nullptr;
        switch (design.kind) {
        case tormela::ControlKind::Label:
            control = new QLabel(text, &window);
            break;
        case tormela::ControlKind::TextBox:
            control = new QLineEdit(text, &window);
            break;
        case tormela::ControlKind::Button:
            control = new QPushButton(text, &window);
            break;
        case tormela::ControlKind::Canvas:
            control = new QWidget(&window);
            break;
        }
        control->setGeometry(pixels(design));
        if (design.font)
            control->setFont(font(design.font->family == tormela::FontDesign::Serif ? serif : sans,
                                  design.font->pointSize, design.font->bold));
    }
    window.show();
    return app.exec();
}
