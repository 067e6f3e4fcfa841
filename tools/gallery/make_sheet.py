#!/usr/bin/env python3
"""Lays the gallery's pictures out on one labelled contact sheet (ImageMagick's montage): two
pictures a level (start, first prank), three levels a row, then the result panels."""
import argparse
import pathlib
import shutil
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def label(picture):
    name = picture.stem
    if name.startswith("zz-result-"):
        return name[len("zz-result-"):].replace("-", " ")
    level, _, what = name.partition("-")
    return f"{level} {what[2:]}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pictures", type=pathlib.Path, required=True)
    parser.add_argument("--sheet", type=pathlib.Path, required=True)
    args = parser.parse_args()
    pictures = sorted(args.pictures.glob("*.png"))
    if not pictures:
        sys.exit("gallery: no pictures to lay out")
    montage = shutil.which("montage")
    if not montage:
        sys.exit("gallery: ImageMagick's montage is not installed (scripts/setup --gallery installs it)")
    command = [montage]
    for picture in pictures:
        command += ["-label", label(picture), str(picture)]
    command += ["-tile", "6x", "-geometry", "256x144+3+3", "-background", "#1d1f24",
                "-fill", "#e8e8e8", "-font", FONT, "-pointsize", "13", "-quality", "82", str(args.sheet)]
    args.sheet.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(command, check=True)
    print(f"gallery: {len(pictures)} pictures on {args.sheet}")


if __name__ == "__main__":
    main()
