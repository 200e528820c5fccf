/*
 * Keeps the paper rollback dialog as one constant table, so that each window building it takes the
 * same ids, captions, places and fonts.
 */
#include "tunnel/shell/dialog_controls.h"

namespace nt {

const DialogSpec& rollback_dialog_spec() {
    // Static, because the returned spec holds only a span over this array and must still find it
    // after the call.
    static constexpr DialogControlSpec kControls[] = {
        {kRollbackLabel1, "Label1", ControlKind::Label, "Silahkan Sobek kertas dari printer anda", {75, 32, 415, 25},
         {"Tahoma", 21, true, false}},
        {kRollbackLabel2, "Label2", ControlKind::Label,
         "Setelah kertas di sobek, tekan ENTER agar printer rollback secara otomatis", {24, 64, 527, 19},
         {"Tahoma", 16, false, false}},
        {kRollbackLabel3, "Label3", ControlKind::Label, "Jangan tekan ENTER sebelum sobek kertas,", {144, 96, 309, 19},
         {"Tahoma", 16, false, false}},
        {kRollbackButton1, "Button1", ControlKind::Button, "Tekan ENTER Untuk Rollback Kertas", {160, 136, 273, 57},
         {"Tahoma", 13, true, false}},
    };
    static constexpr DialogSpec kDialog{"Auto Rollback", {578, 222}, kControls};
    return kDialog;
}

}  // namespace nt
