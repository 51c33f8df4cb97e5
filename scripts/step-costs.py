#!/usr/bin/env python3
"""Instructions a step of the engine benchmark spends on each kind of work.

Usage: step-costs.py BENCHMARK FEW.out MANY.out STEPS
FEW.out and MANY.out are callgrind's counts (--dump-instr=yes) of two runs over the same window
that differ by STEPS steps. Each instruction's own count, the difference of the two runs divided
by STEPS, goes to the kind of work of the innermost engine function in its inline chain, which
addr2line reads from the benchmark's line tables.
"""
import collections
import re
import subprocess
import sys

KINDS = ['cells', 'Changed', 'Candidates', 'ChangedRows', 'EastCells and WestCells',
         'private records: changed words and blocks', 'private records: row summaries',
         'driver', 'benchmark loop']


def own_counts(path, binary):
    """Instruction address -> instructions executed there, in the benchmark binary itself."""
    objects, counts = {}, collections.Counter()
    current, address, call_line = None, 0, False
    for line in open(path, errors='replace'):
        line = line.rstrip('\n')
        if not line:
            continue
        if line[0].isdigit() or line[0] in '+-*':
            fields = line.split()
            position = fields[0]
            if position[0] in '+-':
                address += int(position, 0)
            elif position != '*':
                address = int(position, 0)
            if call_line:  # the inclusive cost of a call, not the line's own
                call_line = False
            elif current is not None and current.rsplit('/', 1)[-1] == binary and len(fields) > 2:
                counts[address] += int(fields[2])
            continue
        key, _, rest = line.partition('=')
        if key in ('ob', 'cob'):
            match = re.match(r'\((\d+)\)(?: (.*))?', rest)
            if match.group(2):
                objects[match.group(1)] = match.group(2)
            if key == 'ob':
                current = objects.get(match.group(1))
        elif key == 'calls':
            call_line = True
    return counts


def inline_chains(binary, addresses):
    """Address -> [(function, file:line)], innermost first."""
    text = ''.join('0x%x\n' % a for a in addresses)
    lines = subprocess.run(['addr2line', '-a', '-f', '-i', '-C', '-e', binary], input=text,
                           capture_output=True, text=True, check=True).stdout.splitlines()
    chains, current, i = {}, None, 0
    while i < len(lines):
        if lines[i].startswith('0x') and i + 1 < len(lines):
            current = int(lines[i], 16)
            chains[current] = []
            i += 1
            continue
        chains[current].append((re.sub(r'\(.*', '', lines[i]), lines[i + 1]))
        i += 2
    return chains


def line_of(location):
    match = re.search(r':(\d+)', location)
    return int(match.group(1)) if match else 0


def source_line(path, text):
    """The line of engine/PATH that holds TEXT."""
    for number, line in enumerate(open(path), 1):
        if text in line:
            return number
    raise SystemExit('no line with %r in %s' % (text, path))


def kind_of(chain, marks):
    names = ' '.join(name for name, _ in chain)
    if any(n in names for n in ('SpreadCandidates', 'SpreadRow', 'SpreadFourRows')):
        return 'Candidates'
    if any(n in names for n in ('RefreshOutside', 'RefreshWords', 'RefreshBytes')):
        return 'EastCells and WestCells'
    for i, (name, location) in enumerate(chain):
        line = line_of(location)
        inner = ' '.join(n for n, _ in chain[:i])
        if 'MarkRowIf' in name:
            return 'ChangedRows'
        if 'EvaluateColumn<' in name:
            if line == marks['column'] and 'Differs' not in inner:
                return 'private records: changed words and blocks'
            return 'cells'
        if 'TColumn::operator' in name or 'TPartColumn::operator' in name or 'TAddChanges' in name:
            return 'private records: changed words and blocks'
        if 'RecordRange' in name:
            return 'private records: row summaries' if line == marks['dirty'] else 'Changed'
        if 'TChangedWords::Words' in name or 'SameRange' in name:
            return 'Changed'
        if 'KeepBlocks' in name:
            return 'private records: row summaries' if line == marks['active'] else \
                'private records: changed words and blocks'
        if any(n in name for n in ('TakeBlockRun', 'EvaluateWords<', 'EvaluateColumns<',
                                   'EvaluateColumnOf<', '::Whole', 'TPath<')):
            return 'driver'
        if any(n in name for n in ('EvaluateInBlocks', 'EvaluateInWords', 'RecordRow',
                                   'lifeengine::TChangedWords')):
            return 'private records: changed words and blocks'
        if any(n in name for n in ('NextCells', 'CountThree', 'NeighboursAt')):
            return 'cells'
    if any('/engine/' in location for _, location in chain):
        return 'driver'
    return 'benchmark loop'


def prefetches(binary):
    """The addresses of the binary's prefetch instructions."""
    listing = subprocess.run(['objdump', '-d', '--no-show-raw-insn', binary], capture_output=True,
                             text=True, check=True).stdout
    return {int(m.group(1), 16) for m in re.finditer(r'^\s*([0-9a-f]+):\s+prefetch', listing, re.M)}


def rows_of_columns(per_step, chains, binary, line):
    """How many times a step a column evaluates a row: its loop prefetches the cells once a row."""
    count = 0
    for address in prefetches(binary):
        chain = chains.get(address, [])
        if chain and 'EvaluateColumn<' in chain[0][0] and line_of(chain[0][1]) == line:
            count += per_step.get(address, 0)
    return count


def main():
    binary, few, many, steps = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    marks = {'column': source_line('engine/bands.h', 'column(r, Differs('),
             'dirty': source_line('engine/step.h', 'MarkRow(game.DirtyRows'),
             'active': source_line('engine/step.h', 'MarkRow(game.ActiveRows')}
    name = binary.rsplit('/', 1)[-1]
    first, second = own_counts(few, name), own_counts(many, name)
    per_step = {a: (second[a] - first[a]) / steps for a in set(first) | set(second)}
    chains = inline_chains(binary, sorted(per_step))
    kinds = collections.Counter()
    for address, count in per_step.items():
        kinds[kind_of(chains.get(address, []), marks)] += count
    total = sum(kinds.values())
    print('  %-45s %10.0f' % ('instructions a step', total))
    cells_line = source_line('engine/bands.h', '__builtin_prefetch(cells')
    print('  %-45s %10.0f' % ('rows of columns evaluated a step',
                              rows_of_columns(per_step, chains, binary, cells_line)))
    for kind in KINDS:
        print('  %-45s %10.0f  %5.1f %%' % (kind, kinds[kind], 100 * kinds[kind] / total))


main()
