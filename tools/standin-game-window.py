#!/usr/bin/env python3
"""A stand-in for a game client's window on the X server: a small Tk window whose WM_CLASS and
title are those Wine gives the game's window (uosa.exe titled "UOSA - NAME" for an Enhanced
Client, client.exe titled "Ultima Online - NAME" for a classic one), so the program lists it
among the game windows. Every key typed into it is appended to RECORD as text, Enter as a new
line, so a check reads what the program typed.

  tools/standin-game-window.py enhanced|classic NAME RECORD
"""
import sys
import tkinter

kind, name, record = sys.argv[1], sys.argv[2], sys.argv[3]
executable, title = (("uosa.exe", "UOSA - " + name) if kind == "enhanced"
                     else ("client.exe", "Ultima Online - " + name))

root = tkinter.Tk(className=executable)
root.title(title)
root.geometry("320x120+940+740")  # beside the demo's map, never over it
shown = tkinter.StringVar(value="")
tkinter.Label(root, textvariable=shown, anchor="w", justify="left").pack(fill="both", expand=True)
open(record, "w").close()


def typed(event):
    text = "\n" if event.keysym in ("Return", "KP_Enter") else event.char
    if not text:
        return  # a modifier alone
    with open(record, "a") as out:
        out.write(text)
    shown.set((shown.get() + text)[-200:])


root.bind("<Key>", typed)
root.mainloop()
