#!/usr/bin/env python3
"""Locks the keyboard's layout group as a layout switch key does, and prints the group in force
(0 for the first layout of `setxkbmap -layout us,ru`, 1 for the second).

    tools/xkb-group.py [GROUP]
"""
import ctypes
import ctypes.util
import sys

XKB_USE_CORE_KBD = 0x100

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
if len(sys.argv) > 1:
    x11.XkbLockGroup(display, XKB_USE_CORE_KBD, int(sys.argv[1]))
    x11.XSync(display, 0)
state = ctypes.create_string_buffer(32)  # XkbStateRec: the group in force is its first byte
if x11.XkbGetState(display, XKB_USE_CORE_KBD, state) != 0:
    sys.exit("no XKEYBOARD extension")
print(state.raw[0])
x11.XCloseDisplay(display)
