// The Tools menu's stand-alone windows (XML editor, char editor, length unit
// converter) and the Find command of information pages.
#include "app/win_main.h"
#include "edit/my_graphics_view.h"
#include "font/glyph_edit.h"
#include "model/globals.h"
#include "utilities/win_char_editor.h"
#include "utilities/win_converter.h"
#include "utilities/win_find_text.h"
#include "utilities/win_xml_editor.h"
#include <QTextEdit>

void win_main::tools_xml_editor()
{
    win_xml_editor editor(this);
    editor.file_dialog = file_dialog;
    editor.exec();
}

void win_main::tools_char_editor()
{
    app_state &g = globals();
    win_char_editor editor(this, g.vector_font_dir, &g.font,
                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint);
    editor.file_dialog = file_dialog;
    // Texts drawn with a changed glyph get their rectangles again and show
    // the new shape.
    editor.font_changed = [this] {
        if (globals().project)
            refresh_font_users(*globals().project);
        repaint_document();
    };
    editor.exec();
}

void win_main::tools_length_unit_converter()
{
    win_converter converter(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                      | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    converter.exec();
}

void win_main::editor_find()
{
    if (current_info_page)
        win_find_text::show_for(this, current_info_page);
}
