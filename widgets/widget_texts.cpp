// The user-visible texts of the window layer.
#include "widgets/widget_texts.h"

#include <QCoreApplication>

namespace tormela::widgets::texts {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tormela::widgets", text);
}

} // namespace

QString savedQuestion() {
    return tr("Изображение сохранено на диск. Вы действительно выйти?");
}

QString savedQuestionTitle() {
    return tr("Моя прога");
}

QString canvasAccessibleName() {
    return tr("Тормела");
}

} // namespace tormela::widgets::texts
