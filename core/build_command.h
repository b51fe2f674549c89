// The Build command: from the four input texts to the captions and the figure.
#pragma once

#include "core/drawing_surface.h"
#include "core/node_grid.h"

#include <string>

namespace tormela {

// The messages a Build can show. The core names them; the interface owns their words.
enum class BuildMessage {
    EmptyDate,      // the date box is empty
    DateFormat,     // the date has fewer than two full stops
    IncompleteNames // a name box is empty: the figure is drawn without the names
};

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

enum class BuildOutcome {
    Stopped,          // empty date or a date without two full stops: the rings alone
    Drawn,            // the whole figure
    DrawnWithoutNames // the names were incomplete: the figure of the date alone
};

struct BuildResult {
    BuildOutcome Outcome = BuildOutcome::Stopped;
    std::u16string DigitSequence;
};

// Runs every step of one Build in order. A RunTimeError (or a failing surface or form
// operation) propagates to the caller; what was drawn and shown up to then stays.
BuildResult Build(BuildForm& form, DrawingSurface& surface, FigureState& state);

// Hands every pair of neighbouring characters to DrawPair, in order; on a surface that
// permits it (DrawingSurface::MayDrawEachPairOnce), each distinct pair once, in the order
// of its last occurrence.
void WalkPairs(std::u16string_view digitSequence, FigureState& state, DrawingSurface& surface);

} // namespace tormela
