// Slips in the four inputs: what was typed that is probably not what was meant, where it
// stands and, when the intended text is certain, the text that fixes it.
//
// The Build always computes what was typed; this check only tells. Every program that
// takes the four texts (the window, the register and its import, the renderer, the browser
// edition) asks CheckInputs and words its answer itself: the core gives values, no words.
//
// Use:
//     const InputSlips slips = CheckInputs(date, firstName, patronymic, surname);
//     for (const Slip& slip : slips.Of(InputPart::FirstName))
//         ... slip.Kind, slip.Position, slip.Length, slip.Fixable, slip.Fix() ...
//     if (slips.AnyFixable())
//         fixedName = ApplyFixes(firstName, slips.Of(InputPart::FirstName));
//
// Positions and lengths count UTF-16 code units from 0, as the texts do. The slips of one
// text are in the order of their positions; two may cover the same field (a day "0" is one
// digit and no day of the calendar), but fixable ranges never overlap, so ApplyFixes
// replaces each in one pass. A text with no slip gives an empty list: capital letters
// of the letter table (Ъ, Ь, Ё and Й included) and a hyphen between letters are never
// slips, nor is an empty box (the Build has its own message for it).
#pragma once

#include "core/input_part.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tormela {

enum class SlipKind : std::uint8_t {
    // In a name.
    LatinLookAlike, // a Latin letter shaped like a Cyrillic one; fix: the Cyrillic capital
    LowerCase,      // a lower-case Cyrillic letter; fix: its capital (ё gives Ё)
    SplitLetter,    // Й or Ё typed as И or Е followed by a combining mark; fix: the one letter
    LeadingBlank,   // blanks before the name; fix: removed
    TrailingBlank,  // blanks after the name; fix: removed
    InnerBlank,     // blanks inside the name; fix: removed
    OnlyBlanks,     // the name is blanks alone; fix: removed (the box becomes empty)
    InvisibleSign,  // a character that shows nothing (zero-width, soft hyphen, control); fix:
                    // removed
    OtherSign,      // a digit, punctuation, a stray hyphen, a letter of another alphabet: no fix
    // In the date.
    DateBlank,      // blanks at the ends or around a separator; fix: removed
    DateSeparator,  // "/", ",", "-", "\", a dash or blanks between the fields; fix: "."
    StraySeparator, // a separator before the day or after the year; fix: removed
    OneDigitDay,    // fix: the day with a 0 in front
    OneDigitMonth,  // fix: the month with a 0 in front
    TwoDigitYear,   // the century is the user's to say: no fix
    YearLength,     // a year of 1, 3 or more than 4 digits: no fix
    NoSuchDay,      // day 0, or beyond the days of its month (29 February in a common year): no fix
    NoSuchMonth,    // month 0, or 13 and above: no fix
    NoSuchYear,     // the year 0000: no fix
    DateFormat,     // the text does not read as day, month and year: no fix
};

inline constexpr std::size_t SlipKindCount = std::size_t(SlipKind::DateFormat) + 1;

// A name keeps its slips apart up to this many; past them, a lower-case letter or a Latin
// look-alike right after another such slip joins it as one run (of the first one's kind,
// each letter fixed to its capital), and so do other or invisible signs side by side.
inline constexpr std::size_t MaxSlipsApart = 65536;

struct Slip {
    SlipKind Kind = SlipKind::OtherSign;
    std::size_t Position = 0; // the first code unit the slip covers
    std::size_t Length = 1;   // how many code units it covers
    bool Fixable = false;
    std::uint8_t FixLength = 0;
    std::array<char16_t, 2> FixUnits{};

    // What replaces the covered text when Fixable: empty for a removal; for a run of letters
    // (see MaxSlipsApart) the first letter's capital, each letter of it having its own.
    std::u16string_view Fix() const { return {FixUnits.data(), FixLength}; }

    bool operator==(const Slip&) const = default;
};

// The date as its three fields read, for the words of a calendar slip ("31 февраля 1985").
// A field that is not a number of one to four digits reads as -1.
struct DateReading {
    int Day = -1;
    int Month = -1;
    int Year = -1;
    std::size_t YearDigits = 0;

    bool operator==(const DateReading&) const = default;
};

struct InputSlips {
    std::array<std::vector<Slip>, 4> Parts; // indexed by InputPart
    DateReading Date;

    const std::vector<Slip>& Of(InputPart part) const { return Parts[std::size_t(part)]; }
    bool Any() const;
    bool AnyFixable() const;
};

// The slips of a date text, and how its fields read.
std::vector<Slip> DateSlips(std::u16string_view date, DateReading* reading = nullptr);
// The slips of one name (first name, patronymic or surname).
std::vector<Slip> NameSlips(std::u16string_view name);
InputSlips CheckInputs(std::u16string_view date, std::u16string_view firstName,
                       std::u16string_view patronymic, std::u16string_view surname);

// The text with every fixable slip of slips (the check's answer for this text) replaced by
// its fix; the slips without a fix stay as typed.
std::u16string ApplyFixes(std::u16string_view text, const std::vector<Slip>& slips);

// The Cyrillic letter a Latin letter looks like, in the same case; 0 for any other character.
char16_t CyrillicLookAlike(char16_t latin);
// The capital of a lower-case Russian letter (ё gives Ё); 0 for any other character.
char16_t CyrillicCapital(char16_t character);
// The capital letter of the letter table a character is taken for: itself for such a
// capital, the capital of a lower-case letter or of a Latin look-alike; 0 for the rest.
char16_t IntendedLetter(char16_t character);
// The text as a reader sees it: each character replaced by its IntendedLetter where it has
// one, and И or Е with the combining mark right after it as Й or Ё. Two names that look the
// same, typed in any case and with any look-alikes, fold alike.
std::u16string LookAlikeFolded(std::u16string_view text);

} // namespace tormela
