// The figure of one person as a value: made once from the four input texts, then read by the
// form, every surface, file, explanation and comparison of it, none of which builds it again.
#pragma once

#include "core/birth_date.h"
#include "core/drawing_surface.h"
#include "core/node_grid.h"
#include "core/pair_strokes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tormela {

// The messages a Build can show. The core names them; the interface owns their words.
enum class BuildMessage {
    EmptyDate,      // the date box is empty
    DateFormat,     // the date has fewer than two full stops
    IncompleteNames // a name box is empty: the figure is drawn without the names
};

enum class BuildOutcome {
    Stopped,          // empty date or a date without two full stops: the rings alone
    Drawn,            // the whole figure
    DrawnWithoutNames // the names were incomplete: the figure of the date alone
};

// The four texts a figure is made from, as typed. They live as long as the figure and every
// copy of it, whoever made them: texts given by value are moved into storage of their own,
// and a caller's texts (a row's or a window's, which a long name may fill) are shared through
// a keeper instead of being copied. Copies share the texts; nobody can change them.
class FigureInputs {
public:
    FigureInputs() = default;
    // Copied, never moved: a moved-from copy would keep views of texts it no longer keeps.
    // A copy costs one share of the keeper.
    FigureInputs(const FigureInputs&) = default;
    FigureInputs& operator=(const FigureInputs&) = default;
    FigureInputs(std::u16string dateText, std::u16string firstName, std::u16string patronymic,
                 std::u16string surname);
    // Texts that keeper keeps alive and unchanged for as long as it lives: each view must
    // lie in what keeper holds.
    static FigureInputs Shared(std::shared_ptr<const void> keeper, std::u16string_view dateText,
                               std::u16string_view firstName, std::u16string_view patronymic,
                               std::u16string_view surname);

    std::u16string_view DateText() const { return m_texts[0]; }   // DateRoj
    std::u16string_view FirstName() const { return m_texts[1]; }  // Name_1
    std::u16string_view Patronymic() const { return m_texts[2]; } // Otch
    std::u16string_view Surname() const { return m_texts[3]; }    // Fam

    // The same texts, wherever they are kept.
    bool operator==(const FigureInputs& other) const { return m_texts == other.m_texts; }

private:
    std::shared_ptr<const void> m_keeper;
    std::array<std::u16string_view, 4> m_texts;
};

struct Figure {
    FigureInputs Inputs;
    BuildOutcome Outcome = BuildOutcome::Stopped;
    std::vector<BuildMessage> Messages; // in the order they are shown
    // The date's pieces and where their characters stand in the date text; none when the
    // figure stops at the date.
    std::optional<BirthDateParts> Date;
    BirthDateLayout DateLayout;
    // Both empty too when the figure was made without them (FigureCaptions::Skipped).
    std::u16string DateCaption;  // Label5; empty when stopped
    std::u16string NamesCaption; // Label7; empty when stopped or without names
    std::u16string DigitSequence;
    // What an opaque surface draws: each directed pair once, in the order of its last
    // occurrence in the walk ("12" and "21" are two). At most 81.
    std::vector<PairEntry> DrawnPairs;
    // What the figure shows: each distinct element once, in the order of its first drawing,
    // as that first pair draws it ("12" and "21" are one). At most 45.
    std::vector<PairEntry> Elements;

    bool Stopped() const { return Outcome == BuildOutcome::Stopped; }
    bool NamesComplete() const { return Outcome == BuildOutcome::Drawn; }
};

// Whether a figure's captions are made: they are as long as the names, and a caller that
// shows them nowhere (a batch writing files that do not carry them) saves their copy.
enum class FigureCaptions { Made, Skipped };

// The figure of these texts: the date split, the names encoded, the pairs walked once.
Figure MakeFigure(FigureInputs inputs, FigureCaptions captions = FigureCaptions::Made);

// The directed pairs of a sequence, each once, in the order of its last occurrence.
std::vector<PairEntry> DrawnPairsOf(std::u16string_view digitSequence);

// Hands every pair of neighbouring characters to DrawPair, in order; on a surface that
// permits it (DrawingSurface::MayDrawEachPairOnce), each distinct pair once, in the order
// of its last occurrence.
void WalkPairs(std::u16string_view digitSequence, FigureState& state, DrawingSurface& surface);

// The figure's elements on a surface that already shows the ring grid, as the surface asks:
// each directed pair once where it may (DrawingSurface::MayDrawEachPairOnce), otherwise
// every pair of the walk. Nothing for a stopped figure, whose node table is never filled.
void DrawFigurePairs(const Figure& figure, DrawingSurface& surface, FigureState& state);

// The ring grid, then each distinct element once in the order of its first drawing: what
// every vector output draws (a stroke drawn twice would look heavier where edges are
// smoothed).
void DrawFigureElements(const Figure& figure, DrawingSurface& surface);

} // namespace tormela
