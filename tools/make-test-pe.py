#!/usr/bin/env python3
"""Writes a minimal valid 64-bit Windows executable (PE32+) of our own: one code section whose
entry point returns 0, and a text naming it a test installer. The installers' signature checks
are tried on signed, altered and unsigned copies of it; nothing here ever runs it.

Usage: make-test-pe.py OUTPUT [SIZE]
SIZE (bytes) grows the code section with zeros until the file is at least that large.
"""
import struct
import sys

FILE_ALIGNMENT = 0x200
SECTION_ALIGNMENT = 0x1000
HEADERS_SIZE = 0x200  # DOS header, PE headers and the section table, padded to the file alignment
CODE_RVA = 0x1000
PE_OFFSET = 0x40
DATA_DIRECTORIES = 16

# xor eax, eax; ret
CODE = b"\x31\xc0\xc3"
NOTE = b"Corvandel test installer; it does nothing.\0"


def dos_header():
    header = bytearray(PE_OFFSET)
    header[0:2] = b"MZ"
    struct.pack_into("<I", header, 0x3C, PE_OFFSET)  # e_lfanew
    return bytes(header)


def coff_header(optional_size):
    machine_amd64 = 0x8664
    executable_large_address_aware = 0x0002 | 0x0020
    return struct.pack("<HHIIIHH", machine_amd64, 1, 0, 0, 0, optional_size,
                       executable_large_address_aware)


def optional_header(code_size, image_size):
    fields = struct.pack(
        "<HBBIIIII",
        0x20B,        # PE32+
        1, 0,         # linker version
        code_size, 0, 0,
        CODE_RVA,     # entry point
        CODE_RVA)     # base of code
    fields += struct.pack(
        "<QIIHHHHHHIIIIHHQQQQII",
        0x140000000,  # image base
        SECTION_ALIGNMENT, FILE_ALIGNMENT,
        6, 0, 0, 0, 6, 0,  # operating system, image and subsystem versions
        0,            # Win32VersionValue
        image_size, HEADERS_SIZE,
        0,            # checksum (the signing tool fills it in)
        3,            # console subsystem
        0x8100,       # NX compatible, terminal-server aware
        0x100000, 0x1000, 0x100000, 0x1000,  # stack and heap reserve and commit
        0,            # loader flags
        DATA_DIRECTORIES)
    return fields + bytes(8 * DATA_DIRECTORIES)


def section_header(raw_size):
    code_execute_read = 0x00000020 | 0x20000000 | 0x40000000
    return struct.pack("<8sIIIIIIHHI", b".text", len(CODE) + len(NOTE), CODE_RVA, raw_size,
                       HEADERS_SIZE, 0, 0, 0, 0, code_execute_read)


def image(size):
    section = CODE + NOTE
    wanted = max(len(section), size - HEADERS_SIZE)
    raw_size = FILE_ALIGNMENT * ((wanted + FILE_ALIGNMENT - 1) // FILE_ALIGNMENT)
    image_size = CODE_RVA + SECTION_ALIGNMENT * ((raw_size + SECTION_ALIGNMENT - 1) // SECTION_ALIGNMENT)
    optional = optional_header(raw_size, image_size)
    headers = dos_header() + b"PE\0\0" + coff_header(len(optional)) + optional + section_header(raw_size)
    assert len(headers) <= HEADERS_SIZE
    return headers.ljust(HEADERS_SIZE, b"\0") + section.ljust(raw_size, b"\0")


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write("usage: make-test-pe.py OUTPUT [SIZE]\n")
        return 2
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    with open(sys.argv[1], "wb") as out:
        out.write(image(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
