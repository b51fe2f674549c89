// The four inputs a figure is built from, in the order the digit sequence takes them.
#pragma once

namespace tormela {

enum class InputPart { Date, FirstName, Patronymic, Surname };

} // namespace tormela
