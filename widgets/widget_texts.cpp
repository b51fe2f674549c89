// The user-visible texts of the window layer.
#include "widgets/widget_texts.h"

#include <QCoreApplication>

namespace tormela::widgets::texts {
QString savedQuestion() {
    return QCoreApplication::translate("tormela::widgets",
                                       "Изображение сохранено на диск. Вы действительно выйти?");
}

QString savedQuestionTitle() {
    return QCoreApplication::translate("tormela::widgets", "Моя прога");
}

QString canvasAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Тормела");
}

} // namespace tormela::widgets::texts
