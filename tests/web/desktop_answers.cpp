// The desktop's answers for a list of people, for the browser page's test to compare with:
// the explanation's plain text, the name Save as suggests and the lines of the boxes' marks. Reads
// a JSON array of {date, name, patronymic, surname} and writes a JSON array, one object per person.
// Usage: desktop_answers PEOPLE.json ANSWERS.json
#include "core/explanation.h"
#include "gui/explanation_text.h"
#include "gui/file_names.h"
#include "gui/input_slips_text.h"
#include "gui/startup.h"
#include "gui/text_conversion.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    tormela::gui::startApplication(tormela::gui::windowApplicationName());
    if (argc != 3) {
        std::fputs("usage: desktop_answers PEOPLE.json ANSWERS.json\n", stderr);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "desktop_answers: %s\n", qPrintable(input.errorString()));
        return 1;
    }
    QJsonArray answers;
    for (const QJsonValue& row : QJsonDocument::fromJson(input.readAll()).array()) {
        const QJsonObject object = row.toObject();
        const tormela::gui::Person person{object["date"].toString(), object["name"].toString(),
                                          object["patronymic"].toString(),
                                          object["surname"].toString()};
        using tormela::gui::toU16String;
        const auto explanation =
            tormela::Explain(toU16String(person.date), toU16String(person.name),
                             toU16String(person.patronymic), toU16String(person.surname));
        QJsonObject answer{
            {"fileName", tormela::gui::figureFileName(person, QStringLiteral("png"))},
            {"slips", QJsonArray::fromStringList(tormela::gui::personSlipLines(
                          person, tormela::gui::checkPerson(person)))}};
        if (explanation)
            answer.insert("explanation",
                          tormela::gui::explanationPlainText(
                              tormela::gui::explanationDocument(*explanation, person)));
        answers.append(answer);
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    const QByteArray json = QJsonDocument(answers).toJson(QJsonDocument::Compact);
    if (!output.open(QIODevice::WriteOnly) || output.write(json) != json.size() ||
        !output.flush()) {
        std::fprintf(stderr, "desktop_answers: %s\n", qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
