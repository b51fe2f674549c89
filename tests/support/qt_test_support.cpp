// Qt test helpers.
#include "qt_test_support.h"

#include <QTest>

namespace tormela::test {

void typeText(QWidget* widget, const QString& text) {
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

void retype(QWidget* lineEdit, const QString& text) {
    QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    typeText(lineEdit, text);
}

} // namespace tormela::test
