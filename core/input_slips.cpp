// Slips in the four inputs, found on the texts alone.
#include "core/input_slips.h"

#include "core/name_encoding.h"

#include <algorithm>
#include <optional>

namespace tormela {
namespace {

// Latin letters and the Cyrillic letters they are mistaken for. Only shapes a reader cannot
// tell apart: a Latin "b" or "u" is flagged as another sign, with no guess at a fix.
constexpr std::pair<char16_t, char16_t> LatinLookAlikes[] = {
    {u'A', u'А'}, {u'B', u'В'}, {u'C', u'С'}, {u'E', u'Е'}, {u'H', u'Н'}, {u'K', u'К'},
    {u'M', u'М'}, {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'Y', u'У'},
    {u'a', u'а'}, {u'c', u'с'}, {u'e', u'е'}, {u'k', u'к'}, {u'o', u'о'}, {u'p', u'р'},
    {u'x', u'х'}, {u'y', u'у'}, {u'Ë', u'Ё'}, {u'ë', u'ё'},
};

constexpr char16_t CombiningBreve = 0x0306;     // И + breve reads as Й
constexpr char16_t CombiningDiaeresis = 0x0308; // Е + diaeresis reads as Ё

bool IsBlank(char16_t c) {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Characters that show nothing where they stand: controls, zero-width characters, the soft
// hyphen, direction marks and the byte order mark.
bool IsInvisible(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x00AD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool IsHyphen(char16_t c) {
    return c == u'-' || c == 0x2010 || c == 0x2011;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What may stand between the date's fields instead of a full stop.
bool IsDateSeparator(char16_t c) {
    return c == u'.' || c == u'/' || c == u',' || c == u'-' || c == u'\\' ||
           (c >= 0x2010 && c <= 0x2015) || c == 0x2212;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

Slip Flag(SlipKind kind, std::size_t position, std::size_t length) {
    Slip slip;
    slip.Kind = kind;
    slip.Position = position;
    slip.Length = length;
    return slip;
}

Slip Fixed(SlipKind kind, std::size_t position, std::size_t length, std::u16string_view fix) {
    Slip slip = Flag(kind, position, length);
    slip.Fixable = true;
    slip.FixLength = std::uint8_t(fix.size());
    std::copy(fix.begin(), fix.end(), slip.FixUnits.begin());
    return slip;
}

// Blanks and invisible characters: what the fixes remove.
bool IsRemovable(char16_t c) {
    return IsBlank(c) || IsInvisible(c);
}

// Й or Ё typed as a letter read as И or Е and a combining mark after it; across blanks or
// invisible characters between them where asked (the fix removes those, so that fixing
// twice changes nothing), else only side by side.
struct SplitLetter {
    char16_t letter = 0;    // 0: none at this place
    std::size_t length = 0; // from the base letter to the mark, both included
};

SplitLetter SplitLetterAt(std::u16string_view text, std::size_t i, bool acrossRemovable) {
    const char16_t base = IntendedLetter(text[i]);
    if (base != u'И' && base != u'Е')
        return {};
    std::size_t mark = i + 1;
    while (acrossRemovable && mark < text.size() && IsRemovable(text[mark]))
        ++mark;
    if (mark == text.size())
        return {};
    if (base == u'И' && text[mark] == CombiningBreve)
        return {u'Й', mark - i + 1};
    if (base == u'Е' && text[mark] == CombiningDiaeresis)
        return {u'Ё', mark - i + 1};
    return {};
}

bool GivesDigits(char16_t c) {
    return c != u' ' && !LetterDigits(c).empty();
}

// The capitals of the letter table: А to Я and Ё.
constexpr bool IsTableCapital(char16_t c) {
    return char16_t(c - u'А') < 32 || c == u'Ё';
}

// The table's letters are these 33 capitals, each in one cell.
constexpr bool TableHoldsTheseCapitalsAlone() {
    std::size_t capitals = 0;
    for (const auto& row : LetterTable)
        for (char16_t cell : row) {
            if (cell == u' ')
                continue;
            if (!IsTableCapital(cell))
                return false;
            ++capitals;
        }
    return capitals == 33;
}
static_assert(TableHoldsTheseCapitalsAlone());

// The end of the run of capitals of the table from i, before end. Blocks of 32 units are
// counted whole, without a branch per unit, which GCC vectorises even at -O2 (a block of
// 16 it unrolls instead): a long name is mostly such a run.
std::size_t PastCapitals(std::u16string_view name, std::size_t i, std::size_t end) {
    constexpr std::size_t Block = 32;
    for (; end - i >= Block; i += Block) {
        const char16_t* block = name.data() + i;
        unsigned capitals = 0;
        for (std::size_t k = 0; k < Block; ++k)
            capitals += unsigned(IsTableCapital(block[k]));
        if (capitals != Block)
            break;
    }
    while (i < end && IsTableCapital(name[i]))
        ++i;
    return i;
}

// A hyphen joins the two parts of a double name: a character on each side that is neither
// removable nor another hyphen (blanks around it are slips of their own).
bool JoinsTwoParts(std::u16string_view name, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && IsRemovable(name[before - 1]))
        --before;
    std::size_t after = at + 1;
    while (after < name.size() && IsRemovable(name[after]))
        ++after;
    return before > 0 && !IsHyphen(name[before - 1]) && after < name.size() &&
           !IsHyphen(name[after]);
}

// One field of the date as a number: digits only, at most four of them.
std::optional<int> FieldValue(std::u16string_view field) {
    if (field.empty() || field.size() > 4 || !std::all_of(field.begin(), field.end(), IsDigit))
        return std::nullopt;
    int value = 0;
    for (char16_t c : field)
        value = value * 10 + (c - u'0');
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The days of a month; February has 29 when the year is not known.
int DaysInMonth(int month, std::optional<int> year) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && (!year || IsLeapYear(*year)))
        return 29;
    return Days[month - 1];
}

struct Range {
    std::size_t from = 0, to = 0; // [from, to)
    std::size_t size() const { return to - from; }
};

// The text between its blanks at the start and at the end; empty for blanks alone.
Range WithoutEndBlanks(std::u16string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t end = text.size();
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return {first, end};
}

} // namespace

char16_t CyrillicLookAlike(char16_t latin) {
    // Every look-alike is below U+0100: one lookup, as searches fold every unit of a register.
    static constexpr auto Lookup = [] {
        std::array<char16_t, 0x100> lookup{};
        for (auto [letter, cyrillic] : LatinLookAlikes)
            lookup[letter] = cyrillic;
        return lookup;
    }();
    return latin < Lookup.size() ? Lookup[latin] : 0;
}

char16_t CyrillicCapital(char16_t character) {
    if (character >= u'а' && character <= u'я')
        return char16_t(character - (u'а' - u'А'));
    if (character == u'ё')
        return u'Ё';
    return 0;
}

char16_t IntendedLetter(char16_t character) {
    if (GivesDigits(character))
        return character;
    if (const char16_t cyrillic = CyrillicLookAlike(character))
        return GivesDigits(cyrillic) ? cyrillic : CyrillicCapital(cyrillic);
    return CyrillicCapital(character);
}

std::u16string LookAlikeFolded(std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const SplitLetter split = SplitLetterAt(text, i, false); split.letter) {
            folded += split.letter;
            i += split.length - 1;
        } else if (const char16_t intended = IntendedLetter(text[i]))
            folded += intended;
        else
            folded += text[i];
    }
    return folded;
}

namespace {

// A letter whose fix is its intended capital: such slips side by side may be one run.
bool IsLetterSlip(SlipKind kind) {
    return kind == SlipKind::LowerCase || kind == SlipKind::LatinLookAlike;
}

// Adds a slip of a name. Past MaxSlipsApart a slip right after one of its sort joins it, so
// that a name of millions of slips keeps a few megabytes of them, not a slip a letter.
void AddNameSlip(std::vector<Slip>& slips, const Slip& slip) {
    if (slips.size() >= MaxSlipsApart) {
        Slip& last = slips.back();
        const bool joins = last.Position + last.Length == slip.Position &&
                           ((IsLetterSlip(last.Kind) && IsLetterSlip(slip.Kind)) ||
                            (last.Kind == slip.Kind && (slip.Kind == SlipKind::OtherSign ||
                                                        slip.Kind == SlipKind::InvisibleSign)));
        if (joins) {
            last.Length += slip.Length;
            return;
        }
    }
    slips.push_back(slip);
}

} // namespace

std::vector<Slip> NameSlips(std::u16string_view name) {
    std::vector<Slip> slips;
    const Range kept = WithoutEndBlanks(name);
    const std::size_t first = kept.from, end = kept.to;
    if (first == end) {
        if (!name.empty())
            slips.push_back(Fixed(SlipKind::OnlyBlanks, 0, name.size(), {}));
        return slips;
    }

    if (first > 0)
        slips.push_back(Fixed(SlipKind::LeadingBlank, 0, first, {}));
    for (std::size_t i = first; i < end;) {
        // Capitals of the table are no slips: the common case, skipped first, as a batch
        // checks every letter of every row. Only an И or Е at the end of their run can be
        // the start of a split Й or Ё (a capital after it is no mark), so it is looked at
        // below.
        if (const std::size_t past = PastCapitals(name, i, end); past > i) {
            if (name[past - 1] != u'И' && name[past - 1] != u'Е') {
                i = past;
                continue;
            }
            i = past - 1;
        }
        const char16_t c = name[i];
        if (IsBlank(c)) {
            std::size_t to = i;
            while (IsBlank(name[to]))
                ++to;
            slips.push_back(Fixed(SlipKind::InnerBlank, i, to - i, {}));
            i = to;
            continue;
        }
        if (const SplitLetter split = SplitLetterAt(name, i, true); split.letter) {
            slips.push_back(Fixed(SlipKind::SplitLetter, i, split.length,
                                  std::u16string_view(&split.letter, 1)));
            i += split.length;
            continue;
        }
        if (GivesDigits(c) || (IsHyphen(c) && JoinsTwoParts(name, i))) {
            ++i;
            continue;
        }
        if (const char16_t intended = IntendedLetter(c)) {
            const SlipKind kind =
                CyrillicLookAlike(c) ? SlipKind::LatinLookAlike : SlipKind::LowerCase;
            AddNameSlip(slips, Fixed(kind, i, 1, std::u16string_view(&intended, 1)));
        } else if (IsInvisible(c))
            AddNameSlip(slips, Fixed(SlipKind::InvisibleSign, i, 1, {}));
        else if (IsHighSurrogate(c) && i + 1 < end && IsLowSurrogate(name[i + 1])) {
            AddNameSlip(slips, Flag(SlipKind::OtherSign, i, 2));
            i += 2;
            continue;
        } else
            AddNameSlip(slips, Flag(SlipKind::OtherSign, i, 1));
        ++i;
    }
    if (end < name.size())
        slips.push_back(Fixed(SlipKind::TrailingBlank, end, name.size() - end, {}));
    return slips;
}

std::vector<Slip> DateSlips(std::u16string_view date, DateReading* reading) {
    std::vector<Slip> slips;
    const Range kept = WithoutEndBlanks(date);
    const std::size_t first = kept.from, end = kept.to;
    if (first == end) {
        if (!date.empty())
            slips.push_back(Fixed(SlipKind::DateBlank, 0, date.size(), {}));
        return slips;
    }

    // Fields are runs of anything but separators and blanks; groups are the runs between.
    std::vector<Range> fields, groups;
    for (std::size_t i = first; i < end;) {
        const bool separating = IsBlank(date[i]) || IsDateSeparator(date[i]);
        std::size_t to = i;
        while (to < end && (IsBlank(date[to]) || IsDateSeparator(date[to])) == separating)
            ++to;
        (separating ? groups : fields).push_back({i, to});
        i = to;
    }

    if (first > 0)
        slips.push_back(Fixed(SlipKind::DateBlank, 0, first, {}));
    const auto trailing = [&] {
        if (end < date.size())
            slips.push_back(Fixed(SlipKind::DateBlank, end, date.size() - end, {}));
    };
    const auto groupSlips = [&](const Range& group, bool between) {
        std::size_t marks = 0, mark = group.from;
        for (std::size_t i = group.from; i < group.to; ++i)
            if (!IsBlank(date[i])) {
                ++marks;
                mark = i;
            }
        if (marks > 1) {
            slips.push_back(Flag(SlipKind::DateFormat, group.from, group.size()));
            return;
        }
        if (marks == 0) { // blanks alone between two fields
            slips.push_back(Fixed(SlipKind::DateSeparator, group.from, group.size(), u"."));
            return;
        }
        if (mark > group.from)
            slips.push_back(Fixed(SlipKind::DateBlank, group.from, mark - group.from, {}));
        if (!between)
            slips.push_back(Fixed(SlipKind::StraySeparator, mark, 1, {}));
        else if (date[mark] != u'.')
            slips.push_back(Fixed(SlipKind::DateSeparator, mark, 1, u"."));
        if (mark + 1 < group.to)
            slips.push_back(Fixed(SlipKind::DateBlank, mark + 1, group.to - mark - 1, {}));
    };

    if (fields.size() != 3) {
        slips.push_back(Flag(SlipKind::DateFormat, first, end - first));
        trailing();
        return slips;
    }

    const std::u16string_view day = date.substr(fields[0].from, fields[0].size());
    const std::u16string_view month = date.substr(fields[1].from, fields[1].size());
    const std::u16string_view year = date.substr(fields[2].from, fields[2].size());
    const auto dayValue = FieldValue(day), monthValue = FieldValue(month);
    const auto yearValue = FieldValue(year);
    if (reading)
        *reading = {dayValue.value_or(-1), monthValue.value_or(-1), yearValue.value_or(-1),
                    yearValue ? year.size() : 0};

    // The slips in the order of their positions: a group, if any, before each field.
    std::size_t nextGroup = 0;
    const auto groupsBefore = [&](std::size_t position) {
        while (nextGroup < groups.size() && groups[nextGroup].from < position) {
            const Range& group = groups[nextGroup++];
            groupSlips(group, group.from > fields[0].from && group.to < fields[2].to);
        }
    };
    // The calendar is asked only of a day and a month that are numbers; a year that is
    // not four digits leaves 29 February open.
    const bool numeric = dayValue && monthValue;
    const bool monthExists = numeric && *monthValue >= 1 && *monthValue <= 12;
    const bool yearKnown = yearValue && year.size() == 4 && *yearValue > 0;

    groupsBefore(fields[0].from);
    const auto twoDigitField = [&](const Range& field, std::optional<int> value, SlipKind short_) {
        const std::u16string_view text = date.substr(field.from, field.size());
        if (!value || text.size() > 2)
            slips.push_back(Flag(SlipKind::DateFormat, field.from, field.size()));
        else if (text.size() == 1) {
            const char16_t padded[] = {u'0', text[0]};
            slips.push_back(Fixed(short_, field.from, 1, std::u16string_view(padded, 2)));
        }
    };
    twoDigitField(fields[0], dayValue, SlipKind::OneDigitDay);
    if (numeric && day.size() <= 2) {
        const int limit =
            monthExists ? DaysInMonth(*monthValue, yearKnown ? yearValue : std::nullopt) : 31;
        if (*dayValue == 0 || *dayValue > limit)
            slips.push_back(Flag(SlipKind::NoSuchDay, fields[0].from, fields[0].size()));
    }
    groupsBefore(fields[1].from);
    twoDigitField(fields[1], monthValue, SlipKind::OneDigitMonth);
    if (numeric && month.size() <= 2 && !monthExists)
        slips.push_back(Flag(SlipKind::NoSuchMonth, fields[1].from, fields[1].size()));
    groupsBefore(fields[2].from);
    if (!yearValue && (year.size() <= 4 || !std::all_of(year.begin(), year.end(), IsDigit)))
        slips.push_back(Flag(SlipKind::DateFormat, fields[2].from, fields[2].size()));
    else if (year.size() == 2)
        slips.push_back(Flag(SlipKind::TwoDigitYear, fields[2].from, 2));
    else if (year.size() != 4)
        slips.push_back(Flag(SlipKind::YearLength, fields[2].from, fields[2].size()));
    else if (*yearValue == 0)
        slips.push_back(Flag(SlipKind::NoSuchYear, fields[2].from, 4));
    groupsBefore(end);
    trailing();
    return slips;
}

InputSlips CheckInputs(std::u16string_view date, std::u16string_view firstName,
                       std::u16string_view patronymic, std::u16string_view surname) {
    InputSlips slips;
    slips.Parts[std::size_t(InputPart::Date)] = DateSlips(date, &slips.Date);
    slips.Parts[std::size_t(InputPart::FirstName)] = NameSlips(firstName);
    slips.Parts[std::size_t(InputPart::Patronymic)] = NameSlips(patronymic);
    slips.Parts[std::size_t(InputPart::Surname)] = NameSlips(surname);
    return slips;
}

bool InputSlips::Any() const {
    return std::any_of(Parts.begin(), Parts.end(), [](const auto& part) { return !part.empty(); });
}

bool InputSlips::AnyFixable() const {
    return std::any_of(Parts.begin(), Parts.end(), [](const auto& part) {
        return std::any_of(part.begin(), part.end(), [](const Slip& s) { return s.Fixable; });
    });
}

std::u16string ApplyFixes(std::u16string_view text, const std::vector<Slip>& slips) {
    std::u16string fixed;
    fixed.reserve(text.size());
    std::size_t copied = 0;
    for (const Slip& slip : slips) {
        if (!slip.Fixable || slip.Position < copied || slip.Position + slip.Length > text.size())
            continue;
        fixed.append(text.substr(copied, slip.Position - copied));
        if (IsLetterSlip(slip.Kind)) // a run of letters: each its capital
            for (char16_t c : text.substr(slip.Position, slip.Length))
                fixed += IntendedLetter(c);
        else
            fixed.append(slip.Fix());
        copied = slip.Position + slip.Length;
    }
    fixed.append(text.substr(copied));
    return fixed;
}

} // namespace tormela
