#!/usr/bin/env python3
"""Draws SVG files with the system's librsvg and cairo into PNG files.

Expected pictures for the tests are made by hand with this script and
committed; neither the tests nor CI run it. It calls the shared libraries
through ctypes, so only the runtime packages (librsvg2-2, libcairo2) are
needed.

    tools/rsvg_picture.py IN.svg OUT.png [IN.svg OUT.png ...]
"""
import ctypes
import sys


class _Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double),
                ("width", ctypes.c_double), ("height", ctypes.c_double)]


def _libraries():
    rsvg = ctypes.CDLL("librsvg-2.so.2")
    cairo = ctypes.CDLL("libcairo.so.2")
    rsvg.rsvg_handle_new_from_data.restype = ctypes.c_void_p
    rsvg.rsvg_handle_new_from_data.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                              ctypes.POINTER(ctypes.c_void_p)]
    rsvg.rsvg_handle_get_intrinsic_size_in_pixels.restype = ctypes.c_int
    rsvg.rsvg_handle_get_intrinsic_size_in_pixels.argtypes = [
        ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double)]
    rsvg.rsvg_handle_render_document.restype = ctypes.c_int
    rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                ctypes.POINTER(_Rect),
                                                ctypes.POINTER(ctypes.c_void_p)]
    cairo.cairo_image_surface_create.restype = ctypes.c_void_p
    cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
    cairo.cairo_create.restype = ctypes.c_void_p
    cairo.cairo_create.argtypes = [ctypes.c_void_p]
    cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
    cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
    return rsvg, cairo


def draw(rsvg, cairo, source, target):
    data = open(source, "rb").read()
    error = ctypes.c_void_p()
    handle = rsvg.rsvg_handle_new_from_data(data, len(data), ctypes.byref(error))
    if not handle:
        raise SystemExit(f"{source}: librsvg cannot read it")
    width, height = ctypes.c_double(), ctypes.c_double()
    if not rsvg.rsvg_handle_get_intrinsic_size_in_pixels(handle, ctypes.byref(width),
                                                         ctypes.byref(height)):
        raise SystemExit(f"{source}: no size in pixels")
    w, h = int(round(width.value)), int(round(height.value))
    surface = cairo.cairo_image_surface_create(0, w, h)  # CAIRO_FORMAT_ARGB32
    context = cairo.cairo_create(surface)
    viewport = _Rect(0, 0, w, h)
    if not rsvg.rsvg_handle_render_document(handle, context, ctypes.byref(viewport),
                                            ctypes.byref(error)):
        raise SystemExit(f"{source}: librsvg cannot draw it")
    cairo.cairo_surface_write_to_png(surface, target.encode())
    cairo.cairo_destroy(context)
    cairo.cairo_surface_destroy(surface)


def main(argv):
    if len(argv) < 2 or len(argv) % 2:
        raise SystemExit(__doc__)
    rsvg, cairo = _libraries()
    for source, target in zip(argv[0::2], argv[1::2]):
        draw(rsvg, cairo, source, target)


if __name__ == "__main__":
    main(sys.argv[1:])
