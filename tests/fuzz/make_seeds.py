#!/usr/bin/env python3
"""Writes the seed corpus of the fuzzing harnesses (tests/fuzz/corpus/):
a few small, well-formed inputs per harness, so that fuzzing starts from
the shapes the parsers accept. Run it again after changing it:
    python3 tests/fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(harness, name, data):
    folder = os.path.join(HERE, "corpus", harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def res_id(v):
    if isinstance(v, int):
        return struct.pack("<HH", 0xFFFF, v)
    return v.encode("utf-16-le") + b"\0\0"


def res_entry(rtype, name, data, language=1033):
    header = res_id(rtype) + res_id(name)
    header = pad4(header)
    header += struct.pack("<IHHII", 0, 0x1030, language, 0, 0)
    header = struct.pack("<II", len(data), 8 + len(header)) + header
    return pad4(header + data)


def res(*entries):
    return res_entry(0, 0, b"") + b"".join(res_entry(*e) for e in entries)


def string_block(strings):
    out = b""
    for i in range(16):
        s = strings[i] if i < len(strings) else ""
        out += struct.pack("<H", len(s)) + s.encode("utf-16-le")
    return out


def dib(width, height, bpp, compression=0, palette=None, bits=None, masks=b""):
    colours = len(palette) if palette else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, 0, 0, 0, colours, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in (palette or []))
    stride = (width * bpp + 31) // 32 * 4
    if bits is None:
        bits = bytes((i * 37) & 0xFF for i in range(stride * abs(height)))
    return header + masks + table + bits


def icon_image(size=16, bpp=4):
    palette = [(i * 16, 255 - i * 16, i * 8) for i in range(16)]
    colour = dib(size, size * 2, bpp, palette=palette, bits=b"")
    stride = (size * bpp + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    colour += bytes((i * 13) & 0xFF for i in range(stride * size))
    colour += bytes(0xF0 if (i // mask_stride) < 4 else 0 for i in range(mask_stride * size))
    return colour


def icon_group(is_icon, entries):
    out = struct.pack("<HHH", 0, 1 if is_icon else 2, len(entries))
    for width, height, bpp, size, ident in entries:
        if is_icon:
            out += struct.pack("<BBBBHHIH", width, height, 16 if bpp == 4 else 0, 0, 1, bpp, size, ident)
        else:
            out += struct.pack("<HHHHIH", width, height * 2, 1, bpp, size, ident)
    return out


def utf16z(s):
    return s.encode("utf-16-le") + b"\0\0"


def dialog_ex(style, cx, cy, items, font=(8, "MS Sans Serif"), title="", ex_style=0):
    out = struct.pack("<HHIIIHhhhh", 1, 0xFFFF, 0, ex_style, style, len(items), 0, 0, cx, cy)
    out += b"\0\0" + b"\0\0" + utf16z(title)
    if font:
        out += struct.pack("<HHBB", font[0], 400, 0, 1) + utf16z(font[1])
    for style_i, x, y, w, h, ident, cls, text in items:
        out = pad4(out)
        out += struct.pack("<IIIhhhhI", 0, 0, style_i, x, y, w, h, ident)
        out += struct.pack("<HH", 0xFFFF, cls)
        out += struct.pack("<HH", 0xFFFF, text) if isinstance(text, int) else utf16z(text)
        out += b"\0\0"
    return out


def dialog_plain(style, cx, cy, items, font=(8, "MS Sans Serif")):
    out = struct.pack("<IIHhhhh", style, 0, len(items), 10, 10, cx, cy)
    out += b"\0\0" + utf16z("MyClass") + utf16z("Title")
    if font:
        out += struct.pack("<H", font[0]) + utf16z(font[1])
    for style_i, x, y, w, h, ident, cls, text in items:
        out = pad4(out)
        out += struct.pack("<IIhhhhH", style_i, 0, x, y, w, h, ident)
        out += struct.pack("<HH", 0xFFFF, cls) + utf16z(text)
        out += struct.pack("<HH", 4, 0xBEEF)  # creation data: its size word and one word
    return out


def fdp_strings(*fields):
    """Fields for FuzzedDataProvider::ConsumeRandomLengthString: backslashes
    doubled, each field ended by a backslash and one more byte."""
    return b"".join(f.replace(b"\\", b"\\\\") + b"\\ " for f in fields)


# resource directory and string tables
write("resource_directory", "strings_and_bitmap", res(
    (6, 1, string_block(["", "Install", "Browse", "", "Exit"])),
    (6, 2, string_block(["a longer string that is cut short"] * 3)),
    (2, 101, dib(2, 2, 24)),
    ("CUSTOM", "NAME", b"payload"),
))
write("resource_directory", "languages", res(
    (6, 1, string_block(["English"]), 1033),
    (6, 1, string_block(["Deutsch"]), 1031),
    (6, 1, string_block(["\u8868\u793a"]), 1041),
))

# DIBs at every depth (the first byte places the header/bits split)
grey = [(i * 85, i * 85, i * 85) for i in range(4)]
write("dib", "1bpp", b"\x02" + dib(9, 3, 1, palette=[(0, 0, 0), (255, 255, 255)]))
write("dib", "4bpp", b"\x10" + dib(5, 2, 4, palette=grey * 4))
write("dib", "8bpp", b"\x04" + dib(3, 3, 8, palette=grey))
write("dib", "8bpp_top_down", b"\x04" + dib(3, -2, 8, palette=grey))
write("dib", "24bpp", b"\x00" + dib(3, 2, 24))
write("dib", "32bpp", b"\x00" + dib(2, 2, 32))
write("dib", "32bpp_bitfields", b"\x03" + dib(2, 2, 32, compression=3,
                                               masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))
write("dib", "icon_4bpp", b"\x10" + icon_image())
# run-length compressed: runs, an absolute run, a delta, end of line and
# of bitmap (BI_RLE8), and the 4-bit form with its padded absolute run
write("dib", "8bpp_rle8", b"\x04" + dib(6, 3, 8, compression=1, palette=grey,
                                        bits=bytes([3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1])))
write("dib", "4bpp_rle4", b"\x10" + dib(6, 3, 4, compression=2, palette=grey * 4,
                                        bits=bytes([5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 2, 1, 1, 2, 0x33, 0, 1])))

# icon and cursor groups with their images
image = icon_image()
group = icon_group(True, [(16, 16, 4, len(image), 1)])
write("icon", "icon_16_4bpp", b"\x00" + struct.pack("<H", len(group)) + group + image)
group2 = icon_group(True, [(16, 16, 4, len(image), 1), (32, 32, 8, len(image), 2)])
write("icon", "icon_two_sizes", b"\x00" + struct.pack("<H", len(group2)) + group2 + image)
cursor = struct.pack("<HH", 3, 1) + image
cgroup = icon_group(False, [(16, 16, 4, len(cursor), 1)])
write("icon", "cursor_16_4bpp", b"\x01" + struct.pack("<H", len(cgroup)) + cgroup + cursor)

# dialog templates: the launcher's shape, a plain one, one with buttons
launcher_like = dialog_ex(0x90800040 | 0x40, 321, 221, [
    (0x5000000E, 0, 0, 323, 222, 1000, 0x82, 130),
    (0x50030000, 202, 72, 106, 24, 1001, 0x82, ""),
    (0x50030000, 202, 108, 106, 24, 1002, 0x82, ""),
    (0x50030000, 203, 143, 108, 24, 1003, 0x82, ""),
], ex_style=0x40000)
buttons = dialog_ex(0x80C80040 | 0x40, 160, 60, [
    (0x50020000, 5, 5, 100, 10, 10, 0x82, "Label"),
    (0x50030001, 5, 40, 50, 14, 1, 0x80, "OK"),
    (0x50010000, 60, 40, 50, 14, 2, 0x80, "&Cancel"),
], title="Test")
plain = dialog_plain(0x80000040, 100, 50, [(0x50000001, 5, 6, 50, 14, 1, 0x80, "OK")])
for harness in ("dialog_template", "dialog_create"):
    write(harness, "launcher_like", launcher_like)
    write(harness, "buttons", buttons)
    write(harness, "plain", plain)

# mount table, drive setting, paths
mountinfo = (b"25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
             b"40 25 11:0 / /media/cdrom ro,relatime shared:2 - iso9660 /dev/sr0 ro\n"
             b"41 25 0:45 / /mnt/share rw - nfs4 server:/export/kits rw\n"
             b"42 25 0:46 / /mnt/smb rw - cifs //server/share rw\n"
             b"43 25 0:47 /sub /mnt/my\\040disc rw - fuse.sshfs user@host:/a rw\n")
write("drive_map", "cdrom", fdp_strings(mountinfo, b"", b"media/cdrom/kits/disk1/launcher", b"\\Setup",
                                        b"media/cdrom", b"media/cdrom/Setup", b"media/cdrom/AUTORUN.INF"))
write("drive_map", "declared", fdp_strings(mountinfo, b"D:=/media/cdrom;E:=/mnt/share",
                                           b"mnt/share/kit/launcher", b"E:\\kit\\..\\Setup", b"tmp",
                                           b"mnt/share/Setup"))
write("drive_map", "unc", fdp_strings(mountinfo, b"", b"mnt/smb/kit/launcher", b"\\\\server\\share\\kit",
                                      b"mnt/smb", b"mnt/smb/kit/autorun.inf"))

# command-line tails
write("command_tail", "plain", fdp_strings(b"/S", b"D:\\kits", b"two words"))
write("command_tail", "quotes", fdp_strings(b'say "hi"', b"trailing\\", b"", b'\\"', b"tab\there"))

# CString texts of each family of code pages (integers taken from the end)
tail = b"\x5c" + struct.pack("<ii", 3, 7)
for name, text in [("ascii", b"C:\\kits\\disk1\\Setup.exe"),
                   ("cp1252", "Caf\u00e9 na\u00efve \u00c0\\".encode("cp1252")),
                   ("shift_jis", "\u8868\u793a\\\u30bd\u30d5\u30c8".encode("shift_jis")),
                   ("gbk", "\u4e2d\u6587\\\u8def\u5f84".encode("gbk")),
                   ("big5", "\u8a31\u529f\u84cb\\".encode("big5")),
                   ("euc_kr", "\ud55c\uad6d\uc5b4\\".encode("euc_kr")),
                   ("utf8", "Gr\u00fc\u00dfe \u8868\u793a \U0001F600\\".encode("utf-8"))]:
    write("cstring", name, fdp_strings(b"\\", b"/") + text + tail)

# D-Bus messages as a bus sends them to the accessibility bridge


def dbus_message(kind, serial, fields, signature, body, endian="<"):
    """fields: (code, signature, value) header fields; body already marshalled."""
    out = b""
    for code, sig, value in fields + ([(8, "g", signature)] if signature else []):
        out += b"\0" * (-len(out) % 8)
        out += bytes([code, len(sig)]) + sig.encode() + b"\0"
        if sig == "u":
            out += b"\0" * (-(16 + len(out)) % 4) + struct.pack(endian + "I", value)
        elif sig == "g":
            out += bytes([len(value)]) + value.encode() + b"\0"
        else:
            out += b"\0" * (-(16 + len(out)) % 4)
            out += struct.pack(endian + "I", len(value)) + value.encode() + b"\0"
    head = (b"l" if endian == "<" else b"B") + bytes([kind, 0, 1])
    head += struct.pack(endian + "III", len(body), serial, len(out)) + out
    return head + b"\0" * (-len(head) % 8) + body


def dbus_string(s, at=0):
    return b"\0" * (-at % 4) + struct.pack("<I", len(s)) + s.encode() + b"\0"


hello_reply = dbus_message(2, 1, [(5, "u", 1), (6, "s", ":1.9"), (7, "s", "org.freedesktop.DBus")], "s",
                           dbus_string(":1.9"))
get_children = dbus_message(1, 4, [(1, "o", "/org/a11y/atspi/accessible/root"),
                                   (2, "s", "org.a11y.atspi.Accessible"), (3, "s", "GetChildren"),
                                   (7, "s", ":1.3")], "", b"")
entry = dbus_string("IsEnabled") + bytes([1]) + b"b\0" + b"\0" * 1 + struct.pack("<I", 1)
status = dbus_message(2, 7, [(5, "u", 3)], "a{sv}", struct.pack("<I", len(entry)) + b"\0" * 4 + entry)
write("dbus_message", "hello_then_call", hello_reply + get_children)
write("dbus_message", "status", status)
write("dbus_message", "big_endian", dbus_message(2, 9, [(5, "u", 5)], "u", struct.pack(">I", 7), endian=">"))

# bus addresses, as the root window, the environment and the session bus
# give them
write("dbus_address", "session", b"unix:path=/run/user/1000/bus")
write("dbus_address", "at_spi", b"unix:path=/run/user/1000/at-spi/bus_0,guid=0123456789abcdef0123456789abcdef")
write("dbus_address", "abstract_list", b"tcp:host=localhost,port=4;unix:abstract=/tmp/dbus-Xc0aB,guid=9")
write("dbus_address", "escaped", b"unix:path=%2ftmp%2fa%20bus,guid=1;unix:path=/second")
write("dbus_address", "bad_escape", b"unix:path=/tmp/x%zz;unix:tmpdir=/tmp;unix:abstract=ok%4")

# the bus stream: the size of the pieces it arrives in, the answer to the
# authentication, Hello's reply, the reply to the status question (the
# connection's second call) and a call


def method_call(serial, path, interface, member, signature="", body=b""):
    return dbus_message(1, serial, [(1, "o", path), (2, "s", interface), (3, "s", member), (7, "s", ":1.3")],
                        signature, body)


ok_line = b"OK 0123456789abcdef0123456789abcdef\r\n"
status_2 = dbus_message(2, 8, [(5, "u", 2)], "a{sv}", struct.pack("<I", len(entry)) + b"\0" * 4 + entry)
stream = ok_line + hello_reply + status_2 + get_children
write("dbus_stream", "whole", b"\0" + stream)
write("dbus_stream", "byte_by_byte", b"\x01" + stream)
write("dbus_stream", "pieces_of_7", b"\x07" + stream)
write("dbus_stream", "rejected", b"\0REJECTED EXTERNAL\r\n")
write("dbus_stream", "no_line_end", b"\xff" + b"A" * 2000)
write("dbus_stream", "error_reply", b"\0" + ok_line + hello_reply +
      dbus_message(3, 9, [(4, "s", "org.freedesktop.DBus.Error.Failed"), (5, "u", 2)], "s", dbus_string("no")))

# calls of a screen reader on the accessibility objects: the root's
# children first (which gives out the paths 1, 2, ...), then questions on them
root = "/org/a11y/atspi/accessible/root"
first = "/org/a11y/atspi/accessible/1"
button = "/org/a11y/atspi/accessible/2"
ACC, COMP, ACT, PROPS = ("org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "org.a11y.atspi.Action",
                         "org.freedesktop.DBus.Properties")
walk = method_call(1, root, ACC, "GetChildren") + method_call(2, first, ACC, "GetChildren")
write("atspi_objects", "tree", walk + method_call(3, first, ACC, "GetRoleName") +
      method_call(4, button, ACC, "GetState") + method_call(5, button, ACC, "GetIndexInParent") +
      method_call(6, first, ACC, "GetChildAtIndex", "i", struct.pack("<i", 1)) +
      method_call(7, button, ACC, "GetAttributes") + method_call(8, button, ACC, "GetInterfaces") +
      method_call(9, root, ACC, "GetApplication") + method_call(10, button, ACC, "GetRelationSet"))
write("atspi_objects", "properties", walk +
      method_call(3, button, PROPS, "Get", "ss", dbus_string(ACC) + dbus_string("Name", 4 + len(ACC) + 1)) +
      method_call(4, root, PROPS, "GetAll", "s", dbus_string("org.a11y.atspi.Application")) +
      method_call(5, first, PROPS, "GetAll", "s", dbus_string(ACC)) +
      method_call(6, root, PROPS, "Set", "ssv", dbus_string("org.a11y.atspi.Application") +
                  dbus_string("Id", 4 + 26 + 1) + b"\x01i\0\0\0" + struct.pack("<i", 5)))
write("atspi_objects", "component_action", walk +
      method_call(3, button, COMP, "GetExtents", "u", struct.pack("<I", 0)) +
      method_call(4, first, COMP, "GetAccessibleAtPoint", "iiu", struct.pack("<iiI", 320, 50, 0)) +
      method_call(5, button, COMP, "Contains", "iiu", struct.pack("<iiI", 305, 45, 1)) +
      method_call(6, button, ACT, "GetActions") + method_call(7, button, ACT, "GetKeyBinding", "i", b"\0" * 4) +
      method_call(8, button, ACT, "DoAction", "i", b"\0" * 4) + method_call(9, button, COMP, "GrabFocus"))
write("atspi_objects", "other_paths", method_call(1, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems") +
      method_call(2, "/", "org.freedesktop.DBus.Peer", "Ping") +
      method_call(3, "/org/a11y/atspi/accessible/99", ACC, "GetName") +
      method_call(4, "/org/a11y/atspi/accessible/01", ACC, "GetName") +
      method_call(5, root, "org.freedesktop.DBus.Introspectable", "Introspect"))

# the environment's languages: LANGUAGE, LC_ALL, LC_MESSAGES and LANG
write("ui_languages", "list", b"fr_CA:de:ja_JP.UTF-8:pt_BR\0\0\0en_US.UTF-8")
write("ui_languages", "locale_only", b"\0de_AT.UTF-8@euro\0fr_FR\0C")
write("ui_languages", "c_and_posix", b"C:POSIX\0\0C.UTF-8")
write("ui_languages", "unset_after", b"zh_TW.Big5")
write("ui_languages", "many", b":".join(n.encode() for n in ["de", "fr", "it", "es", "nl", "sv", "da", "fi", "nb",
                                                              "pl", "cs", "hu", "ru", "tr", "el", "ko", "zh_CN",
                                                              "zh_TW", "ja", "pt"]))

# ELF images: a header, a PT_LOAD and a PT_INTERP naming a loader
def elf(interpreter, elf_class=2, order="<", machine=62, terminated=True):
    wide = elf_class == 2
    ehsize, phentsize = (64, 56) if wide else (52, 32)
    ident = b"\x7fELF" + bytes([elf_class, 1 if order == "<" else 2, 1]) + b"\0" * 9
    path = interpreter + (b"\0" if terminated else b"")
    interp_offset = ehsize + 2 * phentsize
    if wide:
        header = ident + struct.pack(order + "HHIQQQIHHHHHH", 3, machine, 1, 0, ehsize, 0, 0, ehsize, phentsize,
                                     2, 0, 0, 0)
        load = struct.pack(order + "IIQQQQQQ", 1, 5, 0, 0, 0, 4096, 4096, 4096)
        interp = struct.pack(order + "IIQQQQQQ", 3, 4, interp_offset, 0, 0, len(path), len(path), 1)
    else:
        header = ident + struct.pack(order + "HHIIIIIHHHHHH", 3, machine, 1, 0, ehsize, 0, 0, ehsize, phentsize,
                                     2, 0, 0, 0)
        load = struct.pack(order + "IIIIIIII", 1, 0, 0, 0, 4096, 4096, 5, 4096)
        interp = struct.pack(order + "IIIIIIII", 3, interp_offset, 0, 0, len(path), len(path), 4, 1)
    return header + load + interp + path


write("elf_image", "x86_64", elf(b"/lib64/ld-linux-x86-64.so.2"))
write("elf_image", "aarch64", elf(b"/lib/ld-linux-aarch64.so.1", machine=183))
write("elf_image", "i386", elf(b"/lib/ld-linux.so.2", elf_class=1, machine=3))
write("elf_image", "big_endian", elf(b"/lib/ld64.so.1", order=">", machine=22))
write("elf_image", "unterminated", elf(b"/lib/ld.so", terminated=False))
write("elf_image", "header_only", elf(b"")[:64])

# heads of files: "#!" lines as scripts write them, an ELF image, a document
write("program_head", "shell", b"#!/bin/sh -e\necho hello\n")
write("program_head", "env", b"#!  /usr/bin/env   python3 -u  \r\nprint()\n")
write("program_head", "empty_line", b"#!\n")
write("program_head", "long_line", b"#!/bin/" + b"x" * 300 + b"\n")
write("program_head", "nul", b"#!/bin/sh\0-x\n")
write("program_head", "image", elf(b"/lib64/ld-linux-x86-64.so.2"))
write("program_head", "text", b"hello\n")

# lines of /proc/self/maps
write("maps_line", "program", b"55d4c0a00000-55d4c0a2a000 r--p 00000000 08:01 1311 /usr/bin/launcher\n")
write("maps_line", "padded", b"00400000-00452000 r-xp 00000000 08:01 1311 /opt/k/launcher (deleted)\n")
write("maps_line", "vsyscall", b"ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n")
write("maps_line", "bare", b"7f00-7f01")

# RandR monitors replies: the announced count, then the records (each
# followed by its outputs)
def monitor(x, y, w, h, primary=0, outputs=1):
    return struct.pack("<IBBHhhHHII", 0x100 + x, primary, 1, outputs, x, y, w, h, 300, 200) + \
        b"".join(struct.pack("<I", 0x40 + i) for i in range(outputs))


write("x11_monitors", "one", struct.pack("<I", 1) + monitor(0, 0, 1280, 1024, primary=1))
write("x11_monitors", "second_primary", struct.pack("<I", 2) + monitor(0, 0, 1920, 1080, outputs=2) +
      monitor(1920, 0, 1280, 1024, primary=1))
write("x11_monitors", "count_beyond", struct.pack("<I", 0xFFFFFFFF) + monitor(0, 0, 800, 600))


# window properties: the values are taken from the end of the input
# (FuzzedDataProvider), the desktop and item bytes from its front
def property_input(type_index, asked_index, format_index, desktop, items, most=4096):
    tail = bytes([type_index, asked_index, format_index, most >> 8, most & 0xFF, len(desktop)])
    return desktop + items + tail[::-1]


CARDINAL, STRING = 0, 2
FORMAT8, FORMAT32 = 0, 2
write("x11_properties", "work_area", property_input(CARDINAL, CARDINAL, FORMAT32, struct.pack("<I", 1),
                                                    struct.pack("<8I", 0, 0, 1280, 1024, 0, 40, 1280, 984)))
write("x11_properties", "desktop_minus_one", property_input(CARDINAL, CARDINAL, FORMAT32,
                                                            struct.pack("<I", 0xFFFFFFFF),
                                                            struct.pack("<4I", 0, 0, 1280, 1024)))
write("x11_properties", "wm_class", property_input(STRING, STRING, FORMAT8, b"", b"korva\0KORVA\0"))
class_value = b"korva\0KORVA\0"
write("x11_properties", "class_reply", property_input(STRING, STRING, FORMAT8, b"",
      struct.pack("<BBHIIII12x", 1, 8, 7, len(class_value) // 4, 31, 0, len(class_value)) + class_value))
write("x11_properties", "tree_reply", property_input(CARDINAL, CARDINAL, FORMAT32, b"",
      struct.pack("<BBHIIIH14x", 1, 0, 9, 2, 0x2BA, 0, 2) + struct.pack("<2I", 0x400001, 0x600003)))

# resource strings with Xft.dpi
write("xft_dpi", "plain", b"Xft.dpi:\t192\n")
write("xft_dpi", "desktop", b"Xcursor.theme:\tAdwaita\nXcursor.size:\t24\nXft.antialias:\t1\n"
      b"Xft.dpi:\t144\nXft.hinting:\t1\n*customization:\t-color\n")
write("xft_dpi", "precedence", b"*dpi: 288\n?.Dpi: 240\nXft*dpi: 192\nXft.Dpi: 144\nXft.dpi: 96.5\n")
write("xft_dpi", "directives", b"#include \"/tmp/x\"\n  #ifdef COLOR\n! a comment\nXft.dpi: \\\n 120\n")

# key events: kind, key code, symbol, state, taken from the end
write("x11_keys", "press_repeat_release", bytes([0, 36, 1, 0, 0, 0, 36, 1, 0, 0, 4, 36, 1, 0, 0])[::-1])
write("x11_keys", "held_at_focus", bytes(32 * [0]) + bytes([6]) + bytes([0, 36, 1, 0, 0, 7])[::-1])

# reply runs against the harness's X server: the most bytes kept (two
# bytes), the requests (one byte each, ended by 0xFF), then each answer:
# a control byte (1: an error; bits 1-2: events first), the 32-byte head
# and what follows it


def x_answer(head, extra=b"", control=0, events=()):
    return bytes([control | len(events) << 1]) + b"".join(e.ljust(32, b"\0") for e in events) + \
        head.ljust(32, b"\0") + extra


def property_reply(format_, type_atom, value):
    padded = value + b"\0" * (-len(value) % 4)
    count = len(value) // (format_ // 8) if format_ else 0
    return x_answer(struct.pack("<BBHIIII", 1, format_, 0, len(padded) // 4, type_atom, 0, count), padded)


def run_input(most, kinds, answers):
    return struct.pack("<H", most - 1) + bytes(kinds) + b"\xff" + b"".join(answers)


focus = x_answer(struct.pack("<BBHIII", 1, 1, 0, 0, 0x100, 0))
write("x11_reply_run", "wm_class", run_input(4096, [0], [property_reply(8, 31, b"korva\0KORVA\0"), focus]))
write("x11_reply_run", "work_area", run_input(64, [1, 5], [property_reply(32, 6, struct.pack("<4I", 0, 0, 640, 480)),
                                                           focus, focus]))
write("x11_reply_run", "tree_atom_extension", run_input(
    1024, [2, 4, 3], [x_answer(struct.pack("<BBHIIIH", 1, 0, 0, 2, 0x100, 0, 2), struct.pack("<2I", 0x400001, 0x600003)),
                      x_answer(struct.pack("<BBHII", 1, 0, 0, 0, 0x1A5)),
                      x_answer(struct.pack("<BBHIBBBB", 1, 0, 0, 0, 1, 140, 89, 0)), focus]))
write("x11_reply_run", "error_and_events", run_input(
    4096, [0, 1], [x_answer(struct.pack("<BBHIHB", 0, 3, 0, 0x100, 0, 20), control=1),
                   x_answer(struct.pack("<BBHIII", 1, 32, 0, 1, 6, 0), struct.pack("<I", 7),
                            events=(bytes([28]), bytes([22]))), focus]))
write("x11_reply_run", "longer_than_kept", run_input(48, [0], [property_reply(8, 31, b"k" * 5000), focus]))
write("x11_reply_run", "round_trip_inside", run_input(
    4096, [0, 6, 2], [property_reply(8, 31, b"a\0B\0"), focus,
                      x_answer(struct.pack("<BBHIIIH", 1, 0, 0, 0, 0x100, 0, 0)), focus]))
