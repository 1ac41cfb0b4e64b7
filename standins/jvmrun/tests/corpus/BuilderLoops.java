// A builder filled in two nested loops and read after them, then a map and
// an iterator whose locals take the frame places of the loops' counters: the
// builder's register must be reloaded on the outer loop's back edge.
import java.util.HashMap;
import java.util.Map;
import java.util.Set;

public class BuilderLoops {
    static final String[] STEMS = {"al", "be", "cor"};

    public static void main(String[] args) {
        int lines = args.length > 0 ? 5 : 3;
        StringBuilder text = new StringBuilder();
        int state = 7;
        for (int l = 0; l < lines; l++) {
            for (int w = 0; w < 2; w++) {
                state++;
                text.append(STEMS[state % STEMS.length]).append(' ');
            }
            text.append('\n');
        }
        Map<String, Integer> counts = new HashMap<>();
        for (String line : text.toString().split("\n"))
            for (String word : line.split(" ")) {
                Integer c = counts.get(word);
                counts.put(word, c == null ? 1 : c + 1);
            }
        Set<String> words = counts.keySet();
        int total = 0;
        for (String w : words) total += counts.get(w);
        System.out.println(total + " words, " + words.size() + " distinct");
    }
}
