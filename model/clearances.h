#pragma once
// The clearances of the board checks and the Realtime DRC settings: plain
// values the window keeps (globals().drc) and hands to the rules. All in
// internal units. A board keeps its own clearances (myDocument::rules, saved
// with it); a board whose file holds none gets these defaults, 10 thou,
// which adjacent pads of 2.54 mm parts keep.

struct clearance_values {
    int line_line = 1000;   // between two objects that are neither pads nor vias
    int line_via = 1000;    // between a pad or via and another object
    int via_via = 1000;     // between two pads or vias
    static clearance_values zero() { return {0, 0, 0}; }
    bool operator==(const clearance_values &o) const
    {
        return line_line == o.line_line && line_via == o.line_via && via_via == o.via_via;
    }
    bool operator!=(const clearance_values &o) const { return !(*this == o); }
};

struct drc_settings {
    bool realtime_on = true;          // routing checks each new segment
    bool low_insulation_on = true;    // routing also checks the clearances, not only crossings
    clearance_values realtime;        // in force while routing
    clearance_values check;           // the values Insulation Check last used
};
