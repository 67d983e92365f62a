"""The command line every table generator in tools/ shares: write the
generated text to stdout or a file, or check a checked-in copy against it."""
import argparse
import sys


def main(doc, generate):
    """Run a generator whose module docstring is doc; generate() gives the text."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    g = ap.add_mutually_exclusive_group()
    g.add_argument("-o", "--output", help="write the table here (default: stdout)")
    g.add_argument("--check", metavar="FILE", help="compare FILE with the generated table")
    args = ap.parse_args()
    text = generate()
    if args.check:
        with open(args.check) as f:
            if f.read() != text:
                print("%s is stale: rerun %s" % (args.check, sys.argv[0]), file=sys.stderr)
                return 1
        return 0
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0
