// The user-visible texts of the drawing layer, which the window and the renderer share.
// Every text passes through Qt's translation functions under the context "tormela::gui".
#pragma once

#include "core/build_command.h"

#include <QString>

#include <exception>

namespace tormela::gui {

// The words of a message the Build shows.
QString buildMessageText(BuildMessage message);

// A run-time error that stopped a command, in the user's words; an overflow names its values.
QString runTimeErrorMessage(const std::exception& error);
QString runTimeErrorMessage(); // for an error that carries no description

QString writeFailureMessage(const QString& path, const QString& reason);
QString symbolicLinkRefusedReason();
QString folderInTheWayReason();

// The figure in words: one element, and the whole list.
QString loopText(int digit);
QString strokeText(int firstDigit, int secondDigit);
QString figureText(const QStringList& elements); // "only the rings" for an empty list
QString emptyCanvasText();

// The title and description a saved figure carries.
QString figureTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname);
QString figureDetails(const QString& date, const QString& name, const QString& patronymic,
                      const QString& surname, const QString& digitSequence);

// Two figures laid over each other: who a person is, and the legend's three entries.
QString personLabel(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname);
QString comparisonTitle(const QString& first, const QString& second);
QString onlyFirstLegend(const QString& first, const QString& elements);
QString onlySecondLegend(const QString& second, const QString& elements);
QString sharedLegend(const QString& elements);
QString noElements();

} // namespace tormela::gui
