// The user-visible texts of the browser page.
#include "web/web_texts.h"

#include <QCoreApplication>

namespace tormela::web::texts {

// The context string and the Russian source text together are the key for the translation lookup.
// Changing a letter of either loses an existing translation, and the source text is then shown.
QString finishedLine() {
    return QCoreApplication::translate(
        "tormela::web", "Программа завершена. Чтобы начать снова, обновите страницу.");
}

QString saveButton() {
    return QCoreApplication::translate("tormela::web", "Сохранить");
}

QString closeButton() {
    return QCoreApplication::translate("tormela::web", "Закрыть");
}

QString fileNameLabel() {
    return QCoreApplication::translate("tormela::web", "Имя файла:");
}

QString formatLabel() {
    return QCoreApplication::translate("tormela::web", "Формат:");
}

QString noScript() {
    return QCoreApplication::translate(
        "tormela::web", "Для работы программы в браузере должен быть включён JavaScript.");
}

QString startFailed() {
    // The compiler joins the adjacent literals, so the lookup key is the whole sentence.
    return QCoreApplication::translate(
        "tormela::web", "Программа не запустилась в этом браузере: ей нужен браузер последних лет "
                        "(Chrome, Edge, Firefox или Safari).");
}

// Not passed through translate(), so the name is the same in each language.
QString savePicFileName() {
    return QStringLiteral("111.bmp");
}

} // namespace tormela::web::texts
