#pragma once
// The clearances of the board checks and the Realtime DRC settings: plain
// values the window keeps (globals().drc) and hands to the rules. All in
// internal units. They are reset to these defaults whenever a board is
// created or read; no file holds them.

struct clearance_values {
    int line_line = 5000;   // between two objects that are neither pads nor vias
    int line_via = 5000;    // between a pad or via and another object
    int via_via = 5000;     // between two pads or vias
    static clearance_values zero() { return {0, 0, 0}; }
};

struct drc_settings {
    bool realtime_on = true;          // routing checks each new segment
    bool low_insulation_on = true;    // routing also checks the clearances, not only crossings
    clearance_values realtime;        // in force while routing
    clearance_values check;           // the values Insulation Check last used
};
