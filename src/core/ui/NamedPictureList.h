#pragma once

namespace core::ui {

// The program's own pictures: the name of each accessor and the file it reads, in one list
// that the accessors and the build's picture drawer share. Each entry is X(name, "file").
#define CORVANDEL_NAMED_PICTURES(X) \
    X(logo_64x64, "logo_64x64.png") \
    X(splash, "splash.png") \
    X(splash_mask, "splash_mask.png") \
    X(ArrowEast, "Arrow-East.png") \
    X(SerpentPillar, "SerpentPillar.png") \
    X(windowbg, "window-bg.png") \
    X(mapmenubar_bg, "menubar.png") \
    X(menu_autohide_expand, "menu_autohide_expand.png") \
    X(check_true_3x, "check_true_3x.png") \
    X(check_false_3x, "check_false_3x.png") \
    X(boat_anchor_down, "anchor_down.png") \
    X(boat_anchor_down_over, "anchor_down_over.png") \
    X(boat_anchor_up, "anchor_up.png") \
    X(boat_anchor_up_over, "anchor_up_over.png") \
    X(boat_forwardslow, "forward-slow.png") \
    X(boat_forwardslow_over, "forward-slow_over.png") \
    X(boat_forward_fast, "forward_fast.png") \
    X(boat_forward_fast_over, "forward_fast_over.png") \
    X(boat_forward_one, "forward_one.png") \
    X(boat_forward_one_over, "forward_one_over.png") \
    X(boat_left, "left.png") \
    X(boat_left_over, "left_over.png") \
    X(boat_reverse_fast, "reverse_fast.png") \
    X(boat_reverse_fast_over, "reverse_fast_over.png") \
    X(boat_reverse_one, "reverse_one.png") \
    X(boat_reverse_one_over, "reverse_one_over.png") \
    X(boat_reverse_slow, "reverse_slow.png") \
    X(boat_reverse_slow_over, "reverse_slow_over.png") \
    X(boat_right, "right.png") \
    X(boat_right_over, "right_over.png") \
    X(boat_start, "start.png") \
    X(boat_start_over, "start_over.png") \
    X(boat_stop, "stop.png") \
    X(boat_stop_over, "stop_over.png") \
    X(boat_turn_left, "turn_left.png") \
    X(boat_turn_left_over, "turn_left_over.png") \
    X(boat_turn_right, "turn_right.png") \
    X(boat_turn_right_over, "turn_right_over.png") \
    X(boat_backward_left, "backward_left.png") \
    X(boat_backward_left_over, "backward_left_over.png") \
    X(boat_backward_right, "backward_right.png") \
    X(boat_backward_right_over, "backward_right_over.png") \
    X(boat_forward_left, "forward_left.png") \
    X(boat_forward_left_over, "forward_left_over.png") \
    X(boat_forward_right, "forward_right.png") \
    X(boat_forward_right_over, "forward_right_over.png") \
    X(boat_come_about, "come_about.png") \
    X(boat_come_about_over, "come_about_over.png") \
    X(map_1, "map_1.png") \
    X(map_1_over, "map_1_over.png") \
    X(map_2, "map_2.png") \
    X(map_2_over, "map_2_over.png") \
    X(map_3, "map_3.png") \
    X(map_3_over, "map_3_over.png") \
    X(map_4, "map_4.png") \
    X(map_4_over, "map_4_over.png") \
    X(map_5, "map_5.png") \
    X(map_5_over, "map_5_over.png") \
    X(map_6, "map_6.png") \
    X(map_6_over, "map_6_over.png") \
    X(map_7, "map_7.png") \
    X(map_7_over, "map_7_over.png") \
    X(map_8, "map_8.png") \
    X(map_8_over, "map_8_over.png") \
    X(map_9, "map_9.png") \
    X(map_9_over, "map_9_over.png") \
    X(map_continue, "map_continue.png") \
    X(map_continue_over, "map_continue_over.png") \
    X(map_nav, "map_nav.png") \
    X(map_nav_over, "map_nav_over.png") \
    X(map_start, "map_start.png") \
    X(map_start_over, "map_start_over.png")

} // namespace core::ui
