// The Build command: from the four input texts to the captions and the figure.
#pragma once

#include "core/drawing_surface.h"
#include "core/figure.h"
#include "core/node_grid.h"

#include <string>

namespace tormela {

// What Build reads from and writes to its window.
class BuildForm {
public:
    virtual ~BuildForm() = default;

    virtual std::u16string DateText() const = 0;                     // DateRoj
    virtual std::u16string FirstName() const = 0;                    // Name_1
    virtual std::u16string Patronymic() const = 0;                   // Otch
    virtual std::u16string Surname() const = 0;                      // Fam
    virtual void SetDateCaption(const std::u16string& caption) = 0;  // Label5
    virtual void SetNamesCaption(const std::u16string& caption) = 0; // Label7
    // An OK-only message box under the application title; returns when it is closed.
    virtual void ShowMessage(BuildMessage message) = 0;
};

// What a Build gives back: the figure it made (Outcome, DigitSequence and the rest).
using BuildResult = Figure;

// The four texts as the form holds them.
FigureInputs ReadInputs(const BuildForm& form);

// Shows the figure's messages and captions on the form, in the order a Build shows them: a
// stopped figure shows its one message and leaves the captions alone.
void UpdateForm(const Figure& figure, BuildForm& form);

// Runs one Build in three steps: makes the figure, updates the form, draws. The ring grid
// comes first, before the form changes. A RunTimeError (or a failing surface or form
// operation) propagates to the caller; what was drawn and shown up to then stays.
Figure Build(BuildForm& form, DrawingSurface& surface, FigureState& state);

} // namespace tormela
