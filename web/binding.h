// The page's entry points into the core, as plain C functions over the module's memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tormela::web {

enum Input { InputDate, InputFirstName, InputPatronymic, InputSurname };
enum ResultText {
    ResultDateCaption,
    ResultNamesCaption,
    ResultDigitSequence,
    ResultError, // what a run-time error said
    ResultTextCount
};
// What the Build showed, in order: three integers each, its kind, its value (a BuildMessage
// for a message) and the number of drawing operations made before it.
enum BuildEvent { EventDateCaption, EventNamesCaption, EventMessage };
// Besides the BuildOutcome values 0 to 2.
enum BuildFailure { BuildOverflow = -1, BuildFailed = -2 };

} // namespace tormela::web

extern "C" {
// A buffer of length UTF-16 units for one of the four texts (Input), to be filled by the caller.
char16_t* tormela_input(int part, std::size_t length);
// One Build of the four texts on the page's canvas: a BuildOutcome, or a BuildFailure.
int tormela_build();
void tormela_clear_canvas();
const char16_t* tormela_text(int which); // ResultText
std::size_t tormela_text_length(int which);
std::size_t tormela_events_size(); // BuildEvent: three integers an event
const std::int32_t* tormela_events();
const std::int32_t* tormela_overflow(); // the two operands of an overflow
// The canvas's drawing: six floats an operation (0 circle x y r, 1 line x1 y1 x2 y2; fill).
std::size_t tormela_drawing_size();
const float* tormela_drawing();
// The figure's strokes and loops, each once: kind, first digit, second digit.
std::size_t tormela_elements_size();
const std::int32_t* tormela_elements();
// The explanation of the four texts as integers; 0 when the Build would stop at the date.
std::size_t tormela_explain();
const std::int32_t* tormela_explanation();
// The element under a point of the canvas (twips), or -1.
int tormela_element_at(float x, float y, float tolerance);
}
