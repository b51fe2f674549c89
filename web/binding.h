// The page's entry points into the core, as plain C functions over the module's memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tormela::web {

enum Input {
    InputDate,
    InputFirstName,
    InputPatronymic,
    InputSurname,
    InputSvgTitle, // the SVG document's title and description
    InputSvgDescription,
    InputCount
};
enum ResultText {
    ResultDateCaption,
    ResultNamesCaption,
    ResultDigitSequence,
    ResultError, // what a run-time error said
    ResultFixed, // a text with its slips fixed
    ResultTextCount
};
// What the Build showed, in order: three integers each, its kind, its value (a BuildMessage
// for a message) and the number of drawing operations made before it.
enum BuildEvent { EventDateCaption, EventNamesCaption, EventMessage };
// Besides the BuildOutcome values 0 to 2.
enum BuildFailure { BuildOverflow = -1, BuildFailed = -2 };

} // namespace tormela::web

extern "C" {
// A buffer of length UTF-16 units for one of the texts (Input), to be filled by the caller.
char16_t* tormela_input(int part, std::size_t length);
// One Build of the four texts on the page's canvas: a BuildOutcome, or a BuildFailure. The
// figure is kept for the explanation, the element under a point and the SVG document.
int tormela_build();
void tormela_clear_canvas();
const char16_t* tormela_text(int which); // ResultText
std::size_t tormela_text_length(int which);
std::size_t tormela_events_size(); // BuildEvent: three integers an event
const std::int32_t* tormela_events();
const std::int32_t* tormela_overflow(); // the two operands of an overflow
// The page's picture: the ring grid, then each element once; six floats an operation
// (0 circle x y r, 1 line x1 y1 x2 y2; then whether it is filled).
std::size_t tormela_drawing_size();
const float* tormela_drawing();
// The figure's strokes and loops, each once: kind, first digit, second digit.
std::size_t tormela_elements_size();
const std::int32_t* tormela_elements();
// The explanation of the last figure as integers; 0 without one, or when it stopped.
std::size_t tormela_explain();
const std::int32_t* tormela_explanation();
// The element under a point of the canvas (twips), or -1.
int tormela_element_at(float x, float y, float tolerance);
// The last figure's SVG document (UTF-8) in these colours (0xRRGGBB), with the title and
// description given as inputs; its size, 0 without a figure.
std::size_t tormela_svg(std::uint32_t background, std::uint32_t drawing, std::uint32_t fill);
const char* tormela_svg_data();
// The slips of the four texts as integers: the date's fields as they read (day, month, year,
// the year's digits), then per text its count of slips and seven integers a slip.
std::size_t tormela_check();
const std::int32_t* tormela_slips();
// One of the four texts with its fixable slips fixed, as the text ResultFixed; its length.
std::size_t tormela_fix(int part);
// The Cyrillic letter a Latin unit is mistaken for, in the case typed; 0 for none.
int tormela_look_alike(int unit);
}
