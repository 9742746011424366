// molvex-cli convert: the length unit converter's nine rows for one value.
#include "cli/commands.h"
#include "model/length_converter.h"
#include "model/units.h"

namespace {

int run_convert(const QStringList &args)
{
    if (args.size() != 2)
        return cli_fail(QStringLiteral("Usage: molvex-cli convert VALUE UNIT"));
    const int unit = converter_unit_index(args[1]);
    // A negative index marks an unknown name. The message builds its list from converter_units, so
    // it follows that table. The unit is checked before the value: if both are wrong, only the
    // unit is reported.
    if (unit < 0) {
        QStringList names;
        for (const converter_unit &u : converter_units)
            names << QLatin1String(u.name);
        return cli_fail(QStringLiteral("Unknown unit \"%1\"; the units are %2.").arg(args[1], names.join(QStringLiteral(", "))));
    }
    // The text has to pass this test before converter_text_value turns it into a number below.
    if (!converter_text_allowed(args[0]))
        return cli_fail(QStringLiteral("The value \"%1\" is not a length the converter takes "
                                       "(digits with \".\" or \",\" as decimal point).")
                            .arg(args[0]));
    // Each row carries its own index into converter_units, so the printed name does not depend on
    // the row's position.
    for (const converter_row &row : converter_rows(converter_text_value(args[0]), unit))
        cli_out(row.value + QLatin1Char(' ') + QLatin1String(converter_units[row.unit].name));
    return 0;
}

const cli_registration reg({"convert", "VALUE UNIT",
                            "a length in the nine units of the length unit converter", run_convert, cli_group::tools});

} // namespace
