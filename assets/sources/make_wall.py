#!/usr/bin/env python3
"""Writes the 200-message wall template, "800x600/Blue Whirl/200 MSG.htm":
the same entry markup two hundred times, which is tedious to keep by hand.

    python3 assets/sources/make_wall.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "Conf", "Templates", "800x600", "Blue Whirl", "200 MSG.htm")
COUNT = 200


def entry(k):
    return (f'    <li class="card"><div class="who"><#gender{k}><span class="name"><#user{k}></span></div>'
            f'<#speechwrappertop{k}><span class="text"><#msg{k}></span><#speechwrapperbottom{k}></li>\n')


def main():
    html = ("<!DOCTYPE html>\n"
            '<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            "<title><#systemname></title>\n"
            '<link rel="stylesheet" href="whirl.css">\n'
            '<link rel="stylesheet" href="wall.css">\n'
            "</head>\n<body>\n"
            '<div class="backdrop"><img class="whirl" src="whirl.svg" alt=""></div>\n'
            '<div class="stage">\n'
            '  <header class="title"><#systemname></header>\n'
            '  <div class="window">\n'
            '  <ol class="wall">\n'
            + "".join(entry(k) for k in range(1, COUNT + 1)) +
            "  </ol>\n"
            "  </div>\n"
            '  <footer class="send"><#sendmsg></footer>\n'
            "</div>\n</body>\n</html>\n")
    with open(TARGET, "w", newline="\r\n") as f:
        f.write(html)
    print(f"{TARGET}: {len(html)} characters")


if __name__ == "__main__":
    main()
