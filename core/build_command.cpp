// The Build command: make the figure, update the form, draw.
#include "core/build_command.h"

namespace tormela {

// Runs a Build: the form's texts become a figure, the ring grid is drawn, the form is updated and
// the figure's pairs are drawn. The figure is made first, so an error thrown there leaves the
// surface undrawn.
FigureInputs ReadInputs(const BuildForm& form) {
    return {form.DateText(), form.FirstName(), form.Patronymic(), form.Surname()};
}

void UpdateForm(const Figure& figure, BuildForm& form) {
    const bool drawn = !figure.Stopped();
    if (drawn)
        form.SetDateCaption(figure.DateCaption);
    for (BuildMessage message : figure.Messages)
        form.ShowMessage(message);
    if (drawn)
        form.SetNamesCaption(figure.NamesCaption);
}

Figure Build(BuildForm& form, DrawingSurface& surface, FigureState& state) {
    Figure figure = MakeFigure(ReadInputs(form));
    DrawRingGrid(surface);
    UpdateForm(figure, form);
    DrawFigurePairs(figure, surface, state);
    return figure;
}

} // namespace tormela
