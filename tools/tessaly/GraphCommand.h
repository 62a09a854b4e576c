// `tessaly graph BOOK [-o FILE] [--format dot|svg|html]`: the story map.
#pragma once

int RunGraph(int argc, char** argv);
