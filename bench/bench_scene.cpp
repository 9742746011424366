// Building a large board: tracks with their nodes, footprints of pads, vias
// and texts on mixed layers, each added to the layer-ordered scene list and
// refreshed, as the file reader does.
#include "model/document.h"
#include "model/globals.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Both benchmarks call this after reset_globals(). Only '?' is given a shape, and no font file is
// read.
void install_font()
{
    CharSymbol q;
    q.code = '?';
    q.width = 6;
    q.segments = {{0, 0, 5, -10}, {0, -10, 5, 0}};
    globals().font.insert(q.code, q);
}

// Builds a board of about `count` objects into doc.
void build_board(myDocument &doc, int count)
{
    static const unsigned char silk_layers[] = {LAYER_SILK_TOP, LAYER_SILK_BOTTOM, LAYER_HELP, LAYER_BOARD};
    int made = 0;
    int i = 0;
    // One pass makes 16 counted objects: eight pads, two component texts, four wires, a via and a
    // free text. Components and nodes are not counted. Each step tests made again, so exactly
    // count objects are added: 10000 takes 625 full passes, 100000 takes 6250.
    while (made < count) {
        // Footprints stand 160 to a row, 25000 apart. For i = 161 the column and the row are both
        // 1, which gives (-1975000, -1975000).
        const int x = (i % 160) * 25000 - 2000000;
        const int y = (i / 160) * 25000 - 2000000;
        // A footprint of eight pads with ident and value.
        myComponent *c = doc.create_component();
        c->ident = QStringLiteral("U%1").arg(i);
        c->value = QStringLiteral("74HC%1").arg(i % 1000);
        doc.components.append(c);
        for (int p = 0; p < 8 && made < count; ++p, ++made) {
            node_data *n = doc.create_node(x + p * 2500, y);
            doc.nodes.append(n);
            myObject *pad = doc.create_object(OBJ_PAD);
            pad->layer = LAYER_COPPER_TOP;
            pad->layer_to = LAYER_COPPER_BOTTOM;
            pad->width = 6000;
            pad->height = 6000;
            pad->drill = 3000;
            pad->number = p + 1;
            // Pad and node are linked both ways and the layers set before the pad joins the scene,
            // as that list is ordered by layer.
            pad->node1 = n;
            n->owner = pad;
            c->add_object(pad);
            doc.scene.add(pad);
            pad->refresh(&doc);
        }
        for (int k = 0; k < 2 && made < count; ++k, ++made) {
            myObject *t = doc.create_object(k == 0 ? OBJ_IDENT : OBJ_VALUE);
            t->layer = t->layer_to = LAYER_SILK_TOP;
            t->x1 = x;
            t->y1 = y - 5000 - k * 8000;
            t->text_height = 10;
            t->text_position = 'R';
            c->add_object(t);
            doc.scene.add(t);
            t->refresh(&doc);
        }
        // Tracks: a run of four segments through free nodes, then a via.
        node_data *prev = doc.nodes[doc.nodes.size() - 8];
        const unsigned char track_layer = (i & 1) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
        // Each segment starts at the node where the last one ended, and the drop grows: the four
        // new nodes lie 3000, 9000, 18000 and 30000 from the first pad in y, so the run reaches
        // past the next row, 25000 away.
        for (int s = 0; s < 4 && made < count; ++s, ++made) {
            node_data *n = doc.create_node(prev->x + 3000, prev->y + 3000 * (s + 1));
            doc.nodes.append(n);
            myObject *w = doc.create_object(OBJ_WIRE);
            w->layer = w->layer_to = track_layer;
            w->pen_width = 1500;
            w->node1 = prev;
            w->node2 = n;
            prev->connections.append(w);
            n->connections.append(w);
            doc.scene.add(w);
            w->refresh(&doc);
            prev = n;
        }
        if (made < count) {
            myObject *v = doc.create_object(OBJ_VIA);
            v->layer = LAYER_COPPER_TOP;
            v->layer_to = LAYER_COPPER_BOTTOM;
            v->width = v->height = 4000;
            v->drill = 2000;
            // prev is now the far end of the run; the via takes that node over as a pad does its
            // own.
            v->node1 = prev;
            prev->owner = v;
            doc.scene.add(v);
            v->refresh(&doc);
            ++made;
        }
        if (made < count) {
            myObject *t = doc.create_object(OBJ_TEXT);
            t->layer = t->layer_to = silk_layers[i % 4];
            t->x1 = x;
            t->y1 = y + 12000;
            t->text = QStringLiteral("NET%1").arg(i);
            t->text_height = 8;
            t->text_position = "RBLT"[i % 4];
            doc.scene.add(t);
            t->refresh(&doc);
            ++made;
        }
        ++i;
    }
}

void BM_build_board(benchmark::State &state)
{
    reset_globals();
    install_font();
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto doc = std::make_unique<myDocument>(false);
        build_board(*doc, count);
        benchmark::DoNotOptimize(doc->scene.size());
        // Freeing the board is kept out of the measured time. Without the reset() here, doc would
        // be destroyed at the end of the loop body, after timing has resumed.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_build_board)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Walking the scene in paint order.
void BM_walk_scene(benchmark::State &state)
{
    reset_globals();
    install_font();
    myDocument doc(false);
    build_board(doc, int(state.range(0)));
    for (auto _ : state) {
        // An int is too small: about 1100 left edges near -2000000 would already overflow 32 bits.
        long long sum = 0;
        for (myObject *o : doc.scene)
            sum += o->bounding_rect.left();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * doc.scene.size());
}
BENCHMARK(BM_walk_scene)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// The boards are generated here, so the library's plain main will do: no board folder or vector
// font file is read.
BENCHMARK_MAIN();
