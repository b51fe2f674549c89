// Qt test helpers.
#include "tests/support/qt_test_support.h"

#include <QProcess>
#include <QStringDecoder>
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

RenderRun runRenderer(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("TORMELA_RENDER"), arguments);
    RenderRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Unit for unit: QString::fromUtf8 would drop a leading U+FEFF.
    const auto decode = [](const QByteArray& bytes) {
        return QString(
            QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes));
    };
    run.out = decode(process.readAllStandardOutput());
    run.err = decode(process.readAllStandardError());
    return run;
}

} // namespace tormela::test
