#pragma once
// The Excellon drill format on its own: a tool table, the holes of each tool
// and the number format. It knows nothing of documents; a walker (see
// output/drill_files.h) hands it holes.
//
// A file reads:
//   M48 / M72 / ;FILE_FORMAT=2:4 / INCH,TZ        header: inches, 2.4 digits
//   T1C0.0314 ...                                 one line per tool
//   % / G05                                       end of header, drill mode
//   T1 / X...Y... ...                             the holes of each tool
//   T00 / M30                                     end of file
// Coordinates are whole numbers of 0.0001 inch without a decimal point;
// tool sizes are inches with four decimals. Both are truncated toward zero
// from the internal unit of 0.00001 inch.
#include <QByteArray>
#include <QHash>
#include <QVector>

class excellon_writer {
public:
    // The line end of the written text; by default the platform's.
    explicit excellon_writer(const QByteArray &line_end = native_line_end());

    // Adds a hole of the given drill diameter (internal units) at (x, y),
    // internal units with y growing upward (the caller turns document
    // coordinates over). Tools are numbered in the order their size first
    // appears; two drills that write the same size share one tool, unless
    // their functions differ ("Plated,PTH,ViaDrill"): a tool of a function
    // is preceded by the comment "; #@! TA.AperFunction,<function>".
    void add_hole(int drill, qint64 x, qint64 y, const QByteArray &function = QByteArray());
    // A comment line of the header, written as "; " + text after M48
    // ("#@! TF.FileFunction,Plated,1,2,PTH"), in the order given.
    void header_comment(const QByteArray &text) { comments_.append(text); }
    int tool_count() const { return tool_sizes_.size(); }
    int hole_count() const { return hole_count_; }
    // Forgets every tool and hole.
    void clear();

    // The whole file.
    QByteArray text() const;

    // A coordinate: "-" when negative, then the digits of |v / 10| (truncated
    // toward zero), no leading zeros, zero written as 0. 3149 gives 314,
    // -50000 gives -5000.
    static QByteArray drill_number(qint64 v);
    // A tool size in inches with four decimals, truncated: 3149 gives 0.0314,
    // 1574 gives 0.0157, 125984 gives 1.2598.
    static QByteArray tool_size(qint64 drill);
    // "\r\n" on platforms whose text files end lines so, else "\n".
    static QByteArray native_line_end();

private:
    struct hole { qint64 x, y; };
    QByteArray line_end_;
    QVector<qint64> tool_sizes_;              // in 0.0001 inch, table order
    QVector<QByteArray> tool_functions_;      // parallel to tool_sizes_
    QHash<QByteArray, int> tool_of_size_;     // function + size -> index into tool_sizes_
    QVector<QByteArray> comments_;
    QVector<QVector<hole>> holes_;            // per tool, in the order added
    int hole_count_ = 0;
};
