// The whole Build on a recording surface, with any four texts: every drawn point is a node
// centre or an anchor point, at most one element per pair besides the nine rings, and the
// names caption without blanks is the names' part of the digit sequence.
#include "core/build_command.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/fake_form.h"
#include "tests/support/node_points.h"
#include "tests/support/recording_surface.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

using tormela::test::CircleOp;
using tormela::test::LineOp;

using Points = std::set<std::pair<float, float>>;

// The points go into a set and are later looked up by exact float equality, with no tolerance: a
// drawn coordinate must equal the node's own value.
template <typename PointOf> Points NodePoints(PointOf pointOf) {
    Points points;
    for (int digit = 1; digit <= 9; ++digit)
        points.insert({pointOf(digit).x, pointOf(digit).y});
    return points;
}

const Points& Centres() {
    static const Points centres = NodePoints(tormela::test::NodeCentre);
    return centres;
}

const Points Anchors = NodePoints(tormela::test::NodeAnchor);

class OpaqueRecordingSurface : public tormela::test::RecordingSurface {
public:
    bool MayDrawEachPairOnce() const override { return true; }
};

// Needs at least four texts, in the order date, first name, patronymic, surname, and a surface
// with nothing drawn on it yet, since the drawings are checked by their index from 0.
void CheckBuild(tormela::test::RecordingSurface& surface,
                const std::vector<std::u16string>& texts) {
    tormela::test::FakeForm form;
    form.date = texts[0];
    form.firstName = texts[1];
    form.patronymic = texts[2];
    form.surname = texts[3];
    tormela::FigureState state;
    const auto result = tormela::Build(form, surface, state);

    const auto drawings = surface.Drawings();
    // Comes before the subtractions below: the sizes are unsigned, and fewer than nine drawings
    // would wrap to a huge number.
    FUZZ_CHECK(drawings.size() >= 9);
    // A sequence of n digits has n - 1 neighbouring pairs, so "1234" allows three elements after
    // the rings; an empty one allows none.
    const std::size_t pairs = result.DigitSequence.empty() ? 0 : result.DigitSequence.size() - 1;
    FUZZ_CHECK(drawings.size() - 9 <= pairs);
    // Nine digits give 9 * 9 = 81 ordered pairs, however long the sequence is.
    if (surface.MayDrawEachPairOnce())
        FUZZ_CHECK(drawings.size() - 9 <= 81);
    // Order matters: the first nine drawings must be circles on node centres; after them a circle
    // must sit on an anchor point, and a line must join two different centres.
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        if (const auto* circle = std::get_if<CircleOp>(&drawings[i])) {
            FUZZ_CHECK(circle->radius == 77.f);
            FUZZ_CHECK(i < 9 ? Centres().count({circle->x, circle->y}) == 1
                             : Anchors.count({circle->x, circle->y}) == 1);
        } else {
            const auto& line = std::get<LineOp>(drawings[i]);
            FUZZ_CHECK(i >= 9);
            FUZZ_CHECK(Centres().count({line.x1, line.y1}) == 1 &&
                       Centres().count({line.x2, line.y2}) == 1);
            FUZZ_CHECK(line.x1 != line.x2 || line.y1 != line.y2);
        }
    }
    if (result.Outcome == tormela::BuildOutcome::Drawn) {
        std::u16string digits;
        for (char16_t c : form.namesCaption)
            if (c != u' ')
                digits += c;
        // Checked first, since compare() throws when its start lies past the end. With the
        // sequence "12345" and the caption "3 45", digits is "345" and the comparison starts at 2.
        FUZZ_CHECK(result.DigitSequence.size() >= digits.size());
        FUZZ_CHECK(result.DigitSequence.compare(result.DigitSequence.size() - digits.size(),
                                                digits.size(), digits) == 0);
    }
    if (result.Outcome == tormela::BuildOutcome::Stopped)
        FUZZ_CHECK(drawings.size() == 9 && form.events.size() == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = tormela::fuzz::Texts(data, size, 4);
    tormela::test::RecordingSurface every;
    CheckBuild(every, texts);
    // The same texts run again on a fresh surface, this time with the limit of 81 applied.
    OpaqueRecordingSurface opaque;
    CheckBuild(opaque, texts);
    return 0;
}
