// The user-visible texts of the browser page that the window has no counterpart for, under
// the context "tormela::web". Everything else the page says is the window's own words.
#pragma once

#include <QString>

namespace tormela::web::texts {

QString finishedLine();    // after «Да» to the Save question
QString saveButton();      // the Save as dialog's button
QString closeButton();     // the explanation's
QString fileNameLabel();   // the Save as dialog's name box
QString formatLabel();     // and its choice of format
QString noScript();        // shown where scripts are off
QString startFailed();     // the module did not start
QString savePicFileName(); // what SavePic downloads

} // namespace tormela::web::texts
